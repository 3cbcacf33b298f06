#include "app/sim_services.hpp"

#include "engine/world/world.hpp"
#include "sim/install_sims.hpp"

#if PARKOUR_HAVE_GAME
#include "ads/layer/ad_controller.hpp"
#include "ads/policy/ads_ids.hpp"
#include "ads/layer/register_direct_ads.hpp"
#include "analytics/register_analytics.hpp"
#endif

namespace parkour::app {

namespace {

const nlohmann::json& section(const nlohmann::json& services, const char* name) {
    static const nlohmann::json none;
    return services.contains(name) ? services.at(name) : none;
}

// A section a "set" step broke is reported and the healthy default used, so
// the run goes on.
template <class Profile, class Read>
Profile current(RunContext& ctx, const char* name, Read read) {
    auto p = read(section(ctx.serviceJson(), name), std::string("\"") + name + "\"");
    if (p) return p.value();
    ctx.world().logger().error(p.error().message + "; the simulated service behaves as by default");
    return Profile{};
}

}  // namespace

namespace {

engine::Status checkSections(const nlohmann::json& services, const std::string& where) {
    if (auto p = sim::readRemoteConfigProfile(section(services, "remote_config"), where + ": \"remote_config\""); !p)
        return p.error();
    if (auto p = sim::readAnalyticsProfile(section(services, "analytics"), where + ": \"analytics\""); !p)
        return p.error();
    return {};
}

// A "set" merges into the section, and null removes a key: check what it sets.
nlohmann::json withoutNulls(const nlohmann::json& j) {
    if (!j.is_object()) return j;
    nlohmann::json out = nlohmann::json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!it.value().is_null()) out[it.key()] = it.value();
    return out;
}

}  // namespace

engine::Status checkServiceSections(const Scenario& scenario) {
    if (auto st = checkSections(scenario.services, scenario.file); !st) return st;
    engine::Status result;
    forEachStep(scenario.steps, [&](const Step& step) {
        const auto* set = step.get<SetStep>();
        if (!set || !result) return;
        nlohmann::json sections = nlohmann::json::object();
        for (const char* name : {"remote_config", "analytics"})
            if (set->sections.contains(name)) sections[name] = withoutNulls(set->sections.at(name));
        const std::string where = scenario.file + ": step " + step.label + " (\"set\")";
        result = checkSections(sections, where);
    });
    return result;
}

std::optional<Stop> setUpServices(RunContext& ctx, const ServicePlan& plan) {
    engine::World& world = ctx.world();
#if PARKOUR_HAVE_GAME
    // Without the file every identifier stays empty, which switches each ad
    // format off; a file that is there but wrong is a broken build.
    const auto idsFile = plan.dataRoot / "config" / "ads_ids.json";
    std::error_code ec;
    if (!std::filesystem::exists(idsFile, ec)) {
        AdsIds::Clear();  // a data root of its own (a tool's, a test's) ships no ad settings
    } else if (engine::Status st = AdsIds::Load(idsFile); !st) {
        world.logger().error(st.error().message);
        return Stop{RunStatus::LoadFailed, st.error().message};
    }
#endif
    sim::SimSetup setup;
    setup.remoteConfig = [&ctx] {
        return current<sim::RemoteConfigProfile>(ctx, "remote_config", sim::readRemoteConfigProfile);
    };
    setup.analytics = [&ctx] { return current<sim::AnalyticsProfile>(ctx, "analytics", sim::readAnalyticsProfile); };
    setup.review = [&ctx] {
        // Checked when the scenario was read: an error code name or null.
        sim::ReviewProfile p;
        const nlohmann::json& r = section(ctx.serviceJson(), "review");
        auto name = [&r](const char* key) -> std::optional<std::string> {
            if (!r.is_object() || !r.contains(key) || !r.at(key).is_string()) return std::nullopt;
            return r.at(key).get<std::string>();
        };
        p.requestError = name("request_error");
        p.launchError = name("launch_error");
        return p;
    };
    if (plan.remoteValues) setup.remoteValues = sim::RemoteValuesSource{*plan.remoteValues};
    setup.eventsFile = plan.dataDir / sim::kAnalyticsEventsFile;
    sim::installSimulatedServices(world, std::move(setup));
    return std::nullopt;
}

}  // namespace parkour::app
