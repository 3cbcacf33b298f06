// PLACEHOLDER bodies (see ad_controller.hpp); the controller proper replaces this file.
#include "ads/ad_controller.hpp"

namespace parkour {

// Hands back whatever the static handle holds and registers nothing itself, so callers must be
// ready for nullptr.
AdController* AdController::Instance() { return instance.get(); }
// The reward action is dropped without being run, so asking for a rewarded ad here grants nothing.
void AdController::ShowAd(AdType, const std::string&, std::function<void()>) {}
void AdController::LoadAd(AdType) {}
void AdController::ShowBannerAd(BannerAdTypes, const std::string&) {}
void AdController::HideBannerAd(BannerAdTypes) {}
void AdController::DestroyBannerAd(BannerAdTypes) {}
bool AdController::IsInterstitialAdAvailable() const { return false; }
bool AdController::IsInterTimeComplete() const { return false; }
bool AdController::IsRewardedAdAvailable() const { return false; }
// Neither this nor its counterpart below reads or changes showMrecAfterAppOpen.
void AdController::HideMrecForAppOpen() {}
void AdController::ShowMrecAfterAppOpen() {}

}  // namespace parkour
