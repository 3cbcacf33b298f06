#pragma once
// The process-wide ad policy every ad decision consults: the persistent ads
// switch, the show-flags the device-tier step overwrites at start-up, the
// spacing between ads, the resume-suppression flag, and small helpers the ad
// layer and its neighbours share. Static state starts from the values below
// on every launch (engine::resetStatics); only the four prefs keys persist.

#include <string>
#include <string_view>

#include "engine/core/static_state.hpp"

namespace parkour {

class AdConstants {
public:
    // Prefs keys (integers).
    static constexpr const char* kAdsKey = "ADS_KEY";
    static constexpr const char* kRateKey = "RATE_KEY";
    static constexpr const char* kGameSessionKey = "GameSession";
    static constexpr const char* kCpMenuKey = "CP_Menu";

    static inline bool isLowEndDevice = false;
    static inline bool limitAds = false;
    static inline bool showBannerAd = true;
    static inline bool showInterstitialAd = true;
    static inline bool showRewardedAd = true;
    static inline bool showApplovinAppOpen = true;
    static inline bool showNativeBannerAd = true;
    static inline bool showAdaptiveBannerAd = true;
    static inline bool showStaticAd = true;
    static inline bool showRewardedInterstitialAd = true;
    static inline bool showAdmobAppOpen = true;
    static inline int adDelay = 1;         // seconds
    static inline int AdDelayReward = 2;   // seconds
    static inline int firstAppOpenSession = 2;
    static inline bool sawRewarded = false;
    static inline bool IsAdWasShowing = false;

    static bool shouldDisplayAds();
    static void disableAds();
    static void EnableAds();
    static bool shouldDisplayRateMenu();
    static void userHasRatedApp();
    static bool shouldDisplayCPMenu();
    static int getGameSession();
    static void CountGameSession();
    static bool CanShowFirstAppOpen();
    static bool isInternetReachable();
    static bool GetInternetStatus() { return isInternetReachable(); }
    static bool checkPackageAppIsPresent(std::string_view package);
    static bool IsCurrentPackageAvailable(std::string_view packageName) { return checkPackageAppIsPresent(packageName); }
    static void EnableGC();
    static std::string Colorize(std::string_view text, std::string_view color, bool bold);
    PARKOUR_STATICS(AdConstants, isLowEndDevice, limitAds, showBannerAd, showInterstitialAd, showRewardedAd,
                    showApplovinAppOpen, showNativeBannerAd, showAdaptiveBannerAd, showStaticAd,
                    showRewardedInterstitialAd, showAdmobAppOpen, adDelay, AdDelayReward, firstAppOpenSession,
                    sawRewarded, IsAdWasShowing);
};

}  // namespace parkour
