/*
 * Gives fixed lower-case texts for dependency statuses and network ad formats, independent of the
 * enumerators' numeric values. Neither switch has a default label, so compilers that check enum
 * switches can point out an enumerator left without a text.
 */
#include "engine/sdk/analytics_service.hpp"
#include "engine/sdk/attribution.hpp"

namespace engine::sdk {

const char* dependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "available";
        case DependencyStatus::UnavailableDisabled: return "unavailable_disabled";
        case DependencyStatus::UnavailableInvalid: return "unavailable_invalid";
        case DependencyStatus::UnavailableMissing: return "unavailable_missing";
        case DependencyStatus::UnavailablePermission: return "unavailable_permission";
        case DependencyStatus::UnavailableUpdateRequired: return "unavailable_update_required";
        case DependencyStatus::UnavailableUpdating: return "unavailable_updating";
        case DependencyStatus::UnavailableOther: return "unavailable_other";
    }
    // Reached by a value that matches no case, which then reads the same as UnavailableOther.
    return "unavailable_other";
}

const char* networkAdFormatName(NetworkAdFormat f) {
    switch (f) {
        case NetworkAdFormat::AppOpen: return "app_open";
        case NetworkAdFormat::Banner: return "banner";
        case NetworkAdFormat::AdaptiveBanner: return "adaptive_banner";
        case NetworkAdFormat::Mrec: return "mrec";
        case NetworkAdFormat::InterstitialStatic: return "interstitial_static";
        case NetworkAdFormat::InterstitialVideo: return "interstitial_video";
        case NetworkAdFormat::Rewarded: return "rewarded";
        case NetworkAdFormat::RewardedInterstitial: return "rewarded_interstitial";
    }
    // This is also Banner's text, so the name alone does not tell an unlisted value from a real
    // banner.
    return "banner";
}

}  // namespace engine::sdk
