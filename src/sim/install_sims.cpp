/*
 * Builds simulated services bound to one world and stores them in its SDK slots. The analytics,
 * messaging, remote-config and review objects are shared between the slots and the returned
 * struct; the others go into the slots only.
 */
#include "sim/install_sims.hpp"

#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "sim/sim_analytics.hpp"
#include "sim/sim_attribution.hpp"
#include "sim/sim_remote_config.hpp"

namespace parkour::sim {

InstalledSims installSimulatedServices(engine::World& world, SimSetup setup) {
    engine::sdk::SdkServices& sdk = world.sdk();
    InstalledSims out;
    out.analytics = std::make_shared<SimAnalytics>(world, std::move(setup.analytics), std::move(setup.eventsFile));
    out.messaging = std::make_shared<SimMessaging>(world, "sim-token-" + world.device().deviceUniqueIdentifier());
    out.remoteConfig =
        std::make_shared<SimRemoteConfig>(world, std::move(setup.remoteConfig), std::move(setup.remoteValues));
    sdk.analytics = out.analytics;
    // Wraps the analytics object made above, so engine events share its journal and file; that
    // object has to exist first.
    sdk.engineAnalytics = std::make_shared<SimEngineAnalytics>(out.analytics);
    sdk.crashReporter = std::make_shared<SimCrashReporter>(world);
    sdk.messaging = out.messaging;
    sdk.remoteConfig = out.remoteConfig;
    sdk.attribution = std::make_shared<SimAttribution>(world);
    out.review = std::make_shared<SimReview>(world, std::move(setup.review));
    sdk.review = out.review;
    return out;
}

}  // namespace parkour::sim
