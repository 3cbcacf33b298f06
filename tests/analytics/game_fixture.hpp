#pragma once
// A world with the simulated services and the ad and analytics types, the
// statics back at their launch values, and helpers to place the analytics
// manager and friends on objects.

#include <gtest/gtest.h>

#include "ads/policy/ad_constants.hpp"
#include "ads/policy/register_ads.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/register_analytics.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/engine_types.hpp"
#include "engine/core/static_state.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "services/service_world.hpp"

namespace analytics_test {

struct GameWorld : test_support::ServiceWorld {
    GameWorld() {
        engine::resetStatics();
        engine::registerEngineTypes(w.types());
        parkour::registerAdsTypes(w.types());
        parkour::registerAnalyticsTypes(w.types());
    }
    ~GameWorld() { engine::resetStatics(); }

    // The analytics manager on an object of its own, started, with its
    // analytics start-up over (the fetch then under way).
    parkour::OrvoAnalysisManager* startManager(parkour::AnalyticsType type = parkour::AnalyticsType::FIREBASE,
                                               double settle = 0.5) {
        auto* o = w.createObject("AdController");
        auto* m = o->addComponent<parkour::OrvoAnalysisManager>();
        m->analyticsType = type;
        run(settle);
        return m;
    }
    void setDevice(const nlohmann::json& j) { ASSERT_TRUE(w.device().apply(j, "test")); }
};

}  // namespace analytics_test
