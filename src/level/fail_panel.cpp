#include "level/fail_panel.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "level/level_manager.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void FailPanel::OpenPanel() {
    UiPanel::OpenPanel();
    AdsManager::ShowMrec("Mrec_lvl_fail");
}

void FailPanel::ClosePanel() {
    UiPanel::ClosePanel();
    AdsManager::HideMrec();
    // Closed with the player still dead (the back key closes the panel
    // showing): restart rather than leave a stopped player and no panel.
    if (LevelManager* level = LevelManager::instance.get(); level && level->isGameFailed)
        level->StartFromLastCheckPoint();
}

void FailPanel::RestartButton() {
    SoundController::PlayButtonSound();
    if (LevelManager* level = LevelManager::instance.get()) level->StartFromLastCheckPoint();
    ClosePanel();
    if (OrvoRemoteConfig::Intr_lvl_fail) AdsManager::ShowInterstitilAd("Intr_lvl_fail", true);
}

void FailPanel::SkipWithAdButton() {
    SoundController::PlayButtonSound();
    engine::Handle<FailPanel> self(this);
    AdsManager::ShowRewardedAd("chck_poin_skip", [self] {
        // A reward that comes after the panel was closed (or a second one for
        // a double tap) must not skip again.
        if (!self || !self->IsOpen()) return;
        self->SkipWithTicketsButton();
    });
}

void FailPanel::SkipWithTicketsButton() {
    if (LevelManager* level = LevelManager::instance.get()) level->StartFromNextCheckPoint();
    ClosePanel();
}

}  // namespace parkour
