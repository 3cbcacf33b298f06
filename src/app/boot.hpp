#pragma once
// Bringing a world up the way the game starts: saved prefs, the device it
// runs on, seeded randomness, a fixed clock, every component type, the build
// list, then the first scene of the build.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "app/clock_start.hpp"
#include "app/run_context.hpp"
#include "app/scenario.hpp"
#include "engine/core/result.hpp"
#include "engine/platform/device_profile.hpp"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

namespace parkour::app {

struct DeviceSources {
    bool fromMachine = false;                   // plain interactive runs; QA runs use the fixed defaults
    std::optional<std::filesystem::path> file;  // --device
    std::optional<nlohmann::json> overrides;    // the scenario's "device"
    std::optional<nlohmann::json> network;      // the scenario's "network"
    std::string scenarioFile;                   // for messages
};

// The profile from its sources in order: base, file, scenario. A bad file or
// override is an Error naming it.
engine::Result<engine::DeviceProfile> composeDeviceProfile(const DeviceSources& sources);

struct BootPlan {
    engine::DeviceProfile device;
    std::uint64_t seed = 0;
    ClockStart clock;
    std::filesystem::path dataDir;   // prefs
    std::filesystem::path dataRoot;  // scenes
    std::function<void(engine::TypeRegistry&)> extraTypes;
    std::vector<std::pair<std::string, PrefsSeed>> prefs;  // the scenario's saved state, written before the first scene
    std::optional<std::string> remoteValues;  // --remote-config FILE|URL
};

// "the prefs store FILE could not be saved (why); not saved: \"a\", \"b\"".
std::string saveFailureText(const engine::Error& error, const std::set<std::string>& unsaved);

// Boots `ctx.world()`; on success the first scene of the build is loaded.
// Failures are data that did not load (exit 4).
std::optional<Stop> bootWorld(RunContext& ctx, const BootPlan& plan);

}  // namespace parkour::app
