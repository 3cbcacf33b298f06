#pragma once
// The ad kinds full-screen requests, view-ad requests and the ad-kind
// analytics events use. Their values are fixed. The mediation controller
// takes these as its nested AdController::AdType and
// AdController::BannerAdTypes.

namespace parkour {

enum class AdType {
    STATIC = 0,
    INTERSTITIAL = 1,
    REWARDED = 2,
    REWARDED_INTERSTITIAL = 3,
    NO_AD = 4,
    OPEN_AD = 5,
    OPEN_AD_MAX = 6,
    INTERSTITIAL_LIMITED = 7,
};

enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2, IDLE_NATIVE = 3 };

}  // namespace parkour
