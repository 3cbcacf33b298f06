#pragma once
// The timings the ad journal check holds a run to. The defaults are the
// game's built-in values; a run whose device tier or remote values change
// them says so in the condition or with --ad-rules.

#include <optional>

#include <nlohmann/json.hpp>

#include "app/field_reader.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

struct AdJournalRules {
    // Full-screen capping (adDelayTime_sdk). Unset: the remote value the run
    // journaled last ("remote_config" "values"), else 10 s.
    std::optional<double> cappingSeconds;
    double interstitialSpacing = 1;  // adDelay: after the SDK starts and after an interstitial closes
    double rewardedSpacing = 2;      // AdDelayReward: after the SDK starts and after a rewarded ad closes
    double retryBase = 2;            // a failed load retries after base^min(cap exponent, failures) s
    double retryCap = 64;            // ... never later than this
    double rewardedLoadReset = 60;   // an unanswered rewarded load may be repeated after this
    bool rewardRestartsCapping = false;  // shouldResetIntersititialTimeOnReward

    static constexpr double kDefaultCapping = 10;

    // The retry delay after `failures` consecutive failed loads.
    double retryDelay(int failures) const;
};

// {"capping_seconds": S, "interstitial_spacing": S, "rewarded_spacing": S,
//  "retry_base": S, "retry_cap": S, "rewarded_load_reset": S,
//  "reward_restarts_capping": bool}, every key optional.
engine::Result<AdJournalRules> readAdJournalRules(const FieldReader& r, const nlohmann::json& j);

}  // namespace parkour::app
