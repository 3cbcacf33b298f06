#pragma once
// Puts the simulated back ends into a world's SDK services. The profiles are
// read through callbacks at each request, so a QA run's "set" steps change a
// service's behaviour from then on.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "sim/remote_values_source.hpp"
#include "sim/service_profiles.hpp"
#include "sim/sim_review.hpp"

namespace engine {
class World;
}

namespace parkour::sim {

class SimAnalytics;
class SimMessaging;
class SimRemoteConfig;

struct SimSetup {
    std::function<RemoteConfigProfile()> remoteConfig = [] { return RemoteConfigProfile{}; };
    std::function<AnalyticsProfile()> analytics = [] { return AnalyticsProfile{}; };
    std::function<ReviewProfile()> review = [] { return ReviewProfile{}; };
    std::optional<RemoteValuesSource> remoteValues;  // --remote-config
    std::filesystem::path eventsFile;                // empty: journal only
};

struct InstalledSims {
    std::shared_ptr<SimAnalytics> analytics;
    std::shared_ptr<SimMessaging> messaging;
    std::shared_ptr<SimRemoteConfig> remoteConfig;
    std::shared_ptr<SimReview> review;
};

// The analytics events file's name inside the data folder.
inline constexpr const char* kAnalyticsEventsFile = "analytics_events.jsonl";

InstalledSims installSimulatedServices(engine::World& world, SimSetup setup);

}  // namespace parkour::sim
