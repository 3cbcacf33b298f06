/*
 * Ties the panel's opening and closing to the ad calls, with both ways of closing meeting in one
 * method.
 */
#include "level/check_point_panel.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "menu/sound_controller.hpp"
#include "ui/panels/screens/in_game_ads.hpp"

namespace parkour {

void CheckPointPanel::OpenPanel() {
    UiPanel::OpenPanel();
    AdsManager::ShowMrec("Mrec_Checkpoint");
}

void CheckPointPanel::ContinueButton() { CloseCheckPointPanel(); }

void CheckPointPanel::CloseCheckPointPanel() {
    // The base class is named because this class's ClosePanel calls this method; a plain
    // ClosePanel() would recurse without end.
    UiPanel::ClosePanel();
    SoundController::PlayButtonSound();
    AdsManager::HideMrec();
    if (OrvoRemoteConfig::Intr_chk_poin_cmplt) {
        AdsManager::ShowInterstitilAd("Intr_chk_poin_cmplt", true);
        if (InGameAds* timer = InGameAds::instance.get()) timer->ResetTimer();
    }
}

}  // namespace parkour
