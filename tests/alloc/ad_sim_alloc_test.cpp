// The simulated ad SDKs cost an idle frame nothing: with a banner up and a
// rewarded ad loaded, frames and the between-frames ticks allocate nothing.

#include <gtest/gtest.h>

#include "counting_new.hpp"
#include "engine/world/world.hpp"
#include "sim/ads/ad_sim.hpp"
#include "support/frame.hpp"

namespace {

namespace med = engine::sdk::mediation;

TEST(SteadyFrame, IdleAdSdksAllocateNothing) {
    engine::World w;
    w.logger().setStderr(false);
    sim::ads::AdSim ads(w, {});
    auto& sdk = *w.adSdks().mediation;
    int loaded = 0;
    med::AdCallbacks cb;
    cb.onLoaded = [&loaded](const std::string&, const med::AdInfo&) { ++loaded; };
    auto sub = sdk.subscribe(med::AdFormat::Rewarded, cb);
    sdk.initializeSdk();
    auto frame = [&w] {
        w.frame(test_support::kFrame);
        w.tickServices();
    };
    frame();
    sdk.createAdView(med::AdFormat::Banner, "b", med::AdViewPosition::BottomCenter);
    sdk.showAdView(med::AdFormat::Banner, "b");
    sdk.loadAd(med::AdFormat::Rewarded, "r");
    for (int i = 0; i < 120; ++i) frame();
    ASSERT_EQ(loaded, 1);

    alloc_test::beginCounting();
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_EQ(alloc_test::endCounting(), 0);
}

}  // namespace
