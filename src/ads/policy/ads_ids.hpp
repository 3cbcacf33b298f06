#pragma once
// The identifiers the ad and attribution SDKs need: build settings, read at
// start-up from data/config/ads_ids.json. An empty unit identifier switches
// its format off. The keys are secrets of the build: nothing logs them.
//
//   {"BannerAdUnitId": "<16 hex>", "MRECBannerAdUnitId": ..., "InterstitialAdUnitId": ...,
//    "RewardedAdUnitId": ..., "AppOpenAdUnitId_MAX": ..., "SDKKey": "<86 chars>",
//    "TenjinKey": "<32 upper-case letters and digits>"}

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class AdsIds {
public:
    static const std::string& BannerAdUnitId() { return ids().banner; }
    static const std::string& MRECBannerAdUnitId() { return ids().mrec; }
    static const std::string& InterstitialAdUnitId() { return ids().interstitial; }
    static const std::string& RewardedAdUnitId() { return ids().rewarded; }
    static const std::string& AppOpenAdUnitId_MAX() { return ids().appOpen; }
    static const std::string& SDKKey() { return ids().sdkKey; }
    static const std::string& TenjinKey() { return ids().tenjinKey; }

    // Reads the settings file; on an Error (naming the file and the field)
    // every identifier is left empty.
    static engine::Status Load(const std::filesystem::path& file);
    static engine::Status LoadJson(const nlohmann::json& j, const std::string& display);
    static void Clear();

private:
    struct Ids {
        std::string banner, mrec, interstitial, rewarded, appOpen, sdkKey, tenjinKey;
        bool operator==(const Ids&) const = default;
    };
    static Ids& ids() { return ids_; }
    static inline Ids ids_;
    PARKOUR_STATICS(AdsIds, ids_);
};

}  // namespace parkour
