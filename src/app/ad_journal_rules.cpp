/*
 * Overlays the keys present in a JSON object on the default timings, stopping with an error at the
 * first bad one so that a caller gets a complete rule set or none, and derives the wait after
 * failed loads from those timings.
 */
#include "app/ad_journal_rules.hpp"

#include <algorithm>
#include <cmath>

namespace parkour::app {

double AdJournalRules::retryDelay(int failures) const {
    // Needed because pow(base, 0) is 1, which would be a delay with no failure behind it. With
    // base 2 and cap 64, 1 failure gives 2 s, 6 give 64 s, and 7 give 128, cut to 64.
    if (failures <= 0) return 0;
    // base^n capped (2^min(6, n) for the game's base 2 and cap 64), worked
    // out at once: 200,000 failures in a row must not take 200,000 steps.
    return std::min(std::pow(retryBase, failures), retryCap);
}

engine::Result<AdJournalRules> readAdJournalRules(const FieldReader& r, const nlohmann::json& j) {
    if (!j.is_object()) return r.fail("the ad rules must be an object, not " + std::string(j.type_name()));
    if (auto s = r.onlyKeys(j,
                            {"capping_seconds", "interstitial_spacing", "rewarded_spacing", "retry_base", "retry_cap",
                             "rewarded_load_reset", "reward_restarts_capping"},
                            "rules");
        !s)
        return s.error();
    AdJournalRules out;
    constexpr double kMax = 86400;
    auto secs = [&](const char* key, double& into) -> engine::Status {
        if (!j.contains(key)) return {};
        auto v = r.seconds(j.at(key), key, kMax);
        if (!v) return v.error();
        into = v.value();
        return {};
    };
    // Read through a local because the field is optional: with the key absent it stays unset,
    // which differs from any number, 0 included.
    if (j.contains("capping_seconds")) {
        double c = 0;
        if (auto s = secs("capping_seconds", c); !s) return s.error();
        out.cappingSeconds = c;
    }
    for (auto [key, field] : {std::pair{"interstitial_spacing", &out.interstitialSpacing},
                              std::pair{"rewarded_spacing", &out.rewardedSpacing}, std::pair{"retry_base", &out.retryBase},
                              std::pair{"retry_cap", &out.retryCap},
                              std::pair{"rewarded_load_reset", &out.rewardedLoadReset}})
        if (auto s = secs(key, *field); !s) return s.error();
    // The default is 2, so only a given value can be below 1 and at() finds its key.
    if (out.retryBase < 1) return r.fail("\"retry_base\" must be 1 or more (got " + j.at("retry_base").dump() + ")");
    if (j.contains("reward_restarts_capping")) {
        const auto& v = j.at("reward_restarts_capping");
        if (!v.is_boolean()) return r.fail("\"reward_restarts_capping\" must be true or false, not " + v.dump());
        out.rewardRestartsCapping = v.get<bool>();
    }
    return out;
}

}  // namespace parkour::app
