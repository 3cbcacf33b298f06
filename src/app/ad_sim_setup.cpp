/*
 * Gives the run's context its ad simulation and passes profile changes, ad actions and dumps on to
 * it; without a simulation, changes are dropped, actions return an error and the dump is null.
 */
#include "app/ad_sim_setup.hpp"

#include <nlohmann/json.hpp>

#include "app/run_context.hpp"
#include "sim/ads/ad_sim.hpp"

namespace parkour::app {

void installAdSim(RunContext& ctx) {
    ctx.setAdSim(std::make_unique<sim::ads::AdSim>(ctx.world(), ctx.services().ads));
}

void applyAdsSection(RunContext& ctx) {
    if (ctx.adSim()) ctx.adSim()->setProfile(ctx.services().ads);
}

engine::Status adAction(RunContext& ctx, const std::string& action) {
    if (!ctx.adSim()) return engine::Error{"no full-screen ad is showing (no ad SDK is installed)"};
    // Any word other than "click" closes the ad.
    return action == "click" ? ctx.adSim()->clickAd() : ctx.adSim()->closeAd();
}

engine::ojson adsSnapshot(RunContext& ctx) { return ctx.adSim() ? ctx.adSim()->dump() : engine::ojson(nullptr); }

}  // namespace parkour::app
