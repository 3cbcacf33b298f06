#include "app/boot.hpp"

#include "app/scene_services.hpp"
#include "app/sim_services.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/random.hpp"
#include "engine/storage/prefs_store.hpp"

namespace parkour::app {

// Each source is applied over the profile built so far, so the scenario has the last word over the
// file, and the file over the base.
engine::Result<engine::DeviceProfile> composeDeviceProfile(const DeviceSources& s) {
    engine::DeviceProfile profile =
        s.fromMachine ? engine::DeviceProfile::fromMachine() : engine::DeviceProfile::defaults();
    if (s.file) {
        // The profile reader lets a JSON number overflow escape as an
        // exception; a bad file must stay a bad argument, not a crash.
        try {
            auto loaded = engine::DeviceProfile::loadFile(*s.file, profile);
            if (!loaded) return engine::Error{"--device: " + loaded.error().message};
            profile = std::move(loaded.value());
        } catch (const nlohmann::json::exception& e) {
            return engine::Error{"--device: " + s.file->string() + ": invalid JSON: " + e.what()};
        }
    }
    if (s.overrides)
        if (engine::Status st = profile.applyJson(*s.overrides, s.scenarioFile + ": \"device\""); !st)
            return st.error();
    // Wrapped under its key so that it passes through the same reader as the "device" overrides.
    // Being applied last, it wins over a "network" inside them.
    if (s.network)
        if (engine::Status st = profile.applyJson(nlohmann::json{{"network", *s.network}}, s.scenarioFile); !st)
            return st.error();
    return profile;
}

// The keys come from a std::set, so they are listed in sorted order; with no keys the text is the
// error message alone.
std::string saveFailureText(const engine::Error& error, const std::set<std::string>& unsaved) {
    std::string keys;
    for (const auto& k : unsaved) keys += (keys.empty() ? "" : ", ") + ("\"" + k + "\"");
    return error.message + (keys.empty() ? std::string() : "; not saved: " + keys);
}

std::optional<Stop> bootWorld(RunContext& ctx, const BootPlan& plan) {
    engine::World& world = ctx.world();

    engine::PrefsStore::OpenProblem problem{};
    auto prefs = engine::PrefsStore::open(plan.dataDir, &problem);
    if (!prefs) {
        world.logger().error(prefs.error().message);
        // A store that is not one is a load failure; one the disk would not
        // take (full, failing) is the save failure it is.
        if (problem == engine::PrefsStore::OpenProblem::CannotWrite)
            return Stop{RunStatus::SaveFailed, "saved data cannot be kept: " + prefs.error().message};
        return Stop{RunStatus::LoadFailed, prefs.error().message};
    }
    world.setPrefs(std::move(prefs.value()));
    // The game saves when it goes to the background, as a phone may kill it there.
    world.addPauseListener([&world, &ctx](bool paused) {
        if (!paused) return;
        if (engine::Status st = world.prefs().save(); !st) {
            world.logger().error(st.error().message);
            ctx.noteSaveFailure("going to the background: " + saveFailureText(st.error(), ctx.journal().unsavedPrefs()));
        }
    });
    for (const auto& [key, value] : plan.prefs) {
        if (auto* i = std::get_if<int>(&value)) world.prefs().setInt(key, *i);
        else if (auto* f = std::get_if<float>(&value)) world.prefs().setFloat(key, *f);
        else world.prefs().setString(key, std::get<std::string>(value));
    }
    // On disk at once, as a saved state from an earlier session would be.
    if (!plan.prefs.empty())
        if (engine::Status st = world.prefs().save(); !st) {
            world.logger().error(st.error().message);
            ctx.noteSaveFailure("the scenario's prefs: " + saveFailureText(st.error(), ctx.journal().unsavedPrefs()));
        }

    world.device().setProfile(plan.device);
    world.random().reseed(plan.seed);
    world.time().setClockStart(plan.clock.unixSeconds, plan.clock.utcOffsetSeconds);

    if (auto stop = setUpServices(ctx, ServicePlan{plan.dataDir, plan.dataRoot, plan.remoteValues})) return stop;
    registerAllTypes(world);
    if (plan.extraTypes) plan.extraTypes(world.types());
    world.scenes().onLoadError = [&ctx](const engine::Error& e) { ctx.noteLoadError(e); };
    if (engine::Status st = installSceneLoading(world, plan.dataRoot); !st) {
        world.logger().error(st.error().message);
        return Stop{RunStatus::LoadFailed, st.error().message};
    }
    bootstrapGame(world);
    if (engine::Status st = world.scenes().loadNow(0); !st) return Stop{RunStatus::LoadFailed, st.error().message};
    return ctx.check();
}

}  // namespace parkour::app
