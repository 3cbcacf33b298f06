/*
 * Ties a run's context to its ad simulation, which may be absent: apart from the installer, the
 * functions that use it check for it first.
 */
#include "app/ad_sim_setup.hpp"

#include <nlohmann/json.hpp>

#include "app/run_context.hpp"
#include "sim/ads/ad_sim.hpp"

namespace parkour::app {

void installAdSim(RunContext& ctx) {
    ctx.setAdSim(std::make_unique<::sim::ads::AdSim>(ctx.world(), ctx.services().ads));
}

void applyAdsSection(RunContext& ctx) {
    if (ctx.adSim()) ctx.adSim()->setProfile(ctx.services().ads);
}

// Any action other than "click" closes the ad, a misspelt one included.
engine::Status adAction(RunContext& ctx, const std::string& action) {
    if (!ctx.adSim()) return engine::Error{"no full-screen ad is showing (no ad SDK is installed)"};
    return action == "click" ? ctx.adSim()->clickAd() : ctx.adSim()->closeAd();
}

engine::ojson adsSnapshot(RunContext& ctx) { return ctx.adSim() ? ctx.adSim()->dump() : engine::ojson(nullptr); }

nlohmann::json windowAdsDefaults() {
    // The double braces matter: a list made up of string-keyed pairs becomes a JSON object, while
    // a single {"show_seconds", 15} would become an array of two.
    const nlohmann::json interstitial = {{"show_seconds", 15}};
    const nlohmann::json rewarded = {{"show_seconds", 20}};
    const nlohmann::json appOpen = {{"show_seconds", 6}};
    return {{"mediation", {{"interstitial", interstitial}, {"rewarded", rewarded}, {"app_open", appOpen}}},
            {"network", {{"app_open", appOpen}}}};
}

}  // namespace parkour::app
