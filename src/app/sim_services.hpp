#pragma once
// The runner's meeting point with the simulated SDK back ends: the scenario's
// "remote_config" and "analytics" sections (as "set" steps leave them) drive
// the simulations, --remote-config names where the remote values come from,
// and the analytics events file goes into the data folder. Also loads the
// build's ad identifiers and puts the ad and analytics statics back to their
// launch values, since one process may run many games.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/run_context.hpp"
#include "app/scenario.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

struct ServicePlan {
    std::filesystem::path dataDir;            // the events file goes here
    std::filesystem::path dataRoot;           // config/ads_ids.json
    std::optional<std::string> remoteValues;  // --remote-config FILE|URL
};

// Checks the "remote_config" and "analytics" sections of a scenario and of
// its "set" steps; the Error names the file (and step), the section and the field.
engine::Status checkServiceSections(const Scenario& scenario);

// Installs the simulations into ctx.world(); a missing or malformed ad
// identifiers file stops the run as data that failed to load.
std::optional<Stop> setUpServices(RunContext& ctx, const ServicePlan& plan);

}  // namespace parkour::app
