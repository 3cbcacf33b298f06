/*
 * Ties the MREC to the panel: OpenPanel shows it and ClosePanel hides it. Settings and Home
 * therefore close the panel first and show their own MREC afterwards, since the close would hide
 * it again. Home leaves the scene load to a delayed call that fires only for a panel that still
 * exists.
 */
#include "level/pause_panel.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"
#include "menu/sound_controller.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {

void PausePanel::OpenPanel() {
    UiPanel::OpenPanel();
    AdsManager::ShowMrec("Mrec_pause");
}

void PausePanel::ClosePanel() {
    UiPanel::ClosePanel();
    AdsManager::HideMrec();
}

void PausePanel::Resume() {
    SoundController::PlayButtonSound();
    ClosePanel();
}

void PausePanel::Settings() {
    SoundController::PlayButtonSound();
    ClosePanel();
    if (PanelManager* panels = PanelManager::instance.get(); panels && settingsPanel)
        panels->AddPanel(settingsPanel.get());
    AdsManager::ShowMrec("Setting_mrec");
}

void PausePanel::Home() {
    SoundController::PlayButtonSound();
    ClosePanel();
    if (loadingPanel) loadingPanel->setActive(true);
    if (blackscneen) blackscneen->setActive(true);
    if (OrvoRemoteConfig::Inter_home) AdsManager::ShowInterstitilAd("Inter_home", true);
    AdsManager::ShowMrec("Mrec_gotohome");
    // The world pointer is captured beside the handle so that the callback can reach the scenes
    // and need not go through the panel for them.
    engine::Handle<PausePanel> self(this);
    engine::World* w = &world();
    w->tweens().delayedCall(kHomeDelay, [self, w] {
        // Delayed calls outlive scenes: if the level is already gone, so is the reason to go home.
        if (!self) return;
        if (self->blackscneen) self->blackscneen->setActive(false);
        (void)w->scenes().loadScene(kMenuScene);
        AdsManager::HideMrec();
    });
}

}  // namespace parkour
