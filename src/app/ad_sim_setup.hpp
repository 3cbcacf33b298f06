#pragma once
// The runner's side of the simulated ad SDKs: the simulation installed in the
// run's world from the "ads" section (checked with the other service sections)
// before the first scene, "set" steps applied to it, the "ad" step and the
// "ads" dump.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/journal.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

class RunContext;

void installAdSim(RunContext& ctx);
// After a "set" step changed the "ads" section: from now on.
void applyAdsSection(RunContext& ctx);
// "close" or "click" on the full-screen ad showing; an Error says why not.
engine::Status adAction(RunContext& ctx, const std::string& action);
engine::ojson adsSnapshot(RunContext& ctx);

// The "ads" section a window run starts from, under the scenario's own: the
// full-screen formats stay up as long as on a phone (an interstitial about
// 15 s, a rewarded ad 20 s, an app-open ad 6 s) instead of the headless
// default of one frame.
nlohmann::json windowAdsDefaults();

}  // namespace parkour::app
