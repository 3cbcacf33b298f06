/*
 * Leaves the finished level by one of two routes. Home covers the screen and loads the menu from a
 * delayed call, which does nothing once the panel is gone; Next loads its scene at once and logs a
 * warning if that fails. ClosePanel hides the MREC, so Home has to show its own after closing.
 */
#include "level/win_panel.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"
#include "menu/character_skin_switcher.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void WinPanel::OpenPanel() {
    // The picture is set before the base class opens the panel. If the image, the switcher or the
    // current skin is missing, the sprite already there stays.
    if (charImage && characterSkinSwitcher)
        if (const CharacterSkin* skin = characterSkinSwitcher->GetCurrentSkin()) charImage->sprite = skin->sprite;
    UiPanel::OpenPanel();
    AdsManager::ShowMrec("Mrec_cmplt_pnl");
}

void WinPanel::ClosePanel() {
    UiPanel::ClosePanel();
    AdsManager::HideMrec();
}

void WinPanel::Home() {
    SoundController::PlayButtonSound();
    ClosePanel();
    if (loadingPanel) loadingPanel->setActive(true);
    if (OrvoRemoteConfig::Intr_lvl_cmplt) AdsManager::ShowInterstitilAd("Intr_lvl_cmplt", true);
    AdsManager::ShowMrec("Mrec_gotohome");
    engine::Handle<WinPanel> self(this);
    engine::World* w = &world();
    w->tweens().delayedCall(kHomeDelay, [self, w] {
        if (!self) return;  // the level is gone already
        (void)w->scenes().loadScene(kMenuScene);
        AdsManager::HideMrec();
    });
}

void WinPanel::Next() {
    AdsManager::HideMrec();
    SoundController::PlayButtonSound();
    ClosePanel();
    if (auto s = world().scenes().loadScene(nextSceneIndex); !s.ok())
        world().logger().warning("WinPanel on \"" + gameObject().path() + "\": nextSceneIndex " +
                                 std::to_string(nextSceneIndex) + " cannot be loaded: " + s.error().message);
    // Requested after the load call, and also when that load failed.
    if (OrvoRemoteConfig::Intr_lvl_cmplt) AdsManager::ShowInterstitilAd("Intr_lvl_cmplt", true);
    AdsManager::HideMrec();
}

}  // namespace parkour
