/*
 * Ties an MREC ad to the base panel's open and close, with the base step running before the ad
 * call both times.
 */
#include "ui/panels/screens/ad_break_panel.hpp"

#include "ads/layer/ads_manager.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void AdBreakPanel::OpenPanel() {
    UiPanel::OpenPanel();
    AdsManager::ShowMrec("Mrec_timr_ad");
}

void AdBreakPanel::ClosePanel() {
    SoundController::PlayButtonSound();
    UiPanel::ClosePanel();
    AdsManager::HideMrec();
}

}  // namespace parkour
