#pragma once
// How the simulated ad SDKs behave: the scenario's "ads" section read into
// plain values. Every key is optional; the defaults are a healthy fast
// service (fills at once, ads close at once, the player watches to the end).
//   {"mediation": {"init_seconds", FORMAT: {...}}, "network": {"init_seconds",
//    "banner": {..., "collapsible"}, "app_open": {...}}, "faults": {...}}

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace sim::ads {

struct FormatProfile {
    double fill = 1;  // probability of a fill; true is 1, false 0
    double loadSeconds = 0;
    std::optional<std::string> error;  // error-code name of a failed load; none: NoFill
    double showSeconds = 0;            // real time a full-screen ad stays up (or a collapsible banner expanded)
    bool displayFail = false;
    bool watchToEnd = true;  // a rewarded ad: the player waits for the reward
    double revenue = 0;      // US dollars per impression
    std::string networkName = "SimNetwork";
    bool collapsible = false;  // the direct network's banner: a collapsible request gets a collapsible ad
};

struct SdkProfile {
    std::optional<double> initSeconds = 0.0;  // none: never initialises
    std::map<std::string, FormatProfile, std::less<>> formats;
    const FormatProfile& format(std::string_view name) const;
};

// The faults real SDKs are known for, each off by default.
struct AdFaults {
    bool rewardAfterHidden = false;     // the reward callback comes after hidden, not before
    bool duplicateHidden = false;       // hidden is delivered twice
    bool lostHidden = false;            // a mediation full-screen ad closes but its hidden never comes
    bool lostClosed = false;            // the direct network's app-open ad closes but its closed never comes
    bool duplicateReward = false;       // the reward is delivered twice
    bool callbackAfterDestroy = false;  // callbacks of a destroyed view still arrive
    bool backgroundDuringAd = false;    // the app is backgrounded mid-ad: hidden, no reward
    double slowInit = 0;                // seconds added to both SDKs' initialisation
};

struct AdSimProfile {
    SdkProfile mediation;
    SdkProfile network;
    AdFaults faults;
};

// Reads an "ads" section; an Error starts with `path` (the file and section,
// e.g. `qa/ads.json: "ads"`) and names the path inside the section and the field.
engine::Result<AdSimProfile> readAdSimProfile(const nlohmann::json& section, const std::string& path);

}  // namespace sim::ads
