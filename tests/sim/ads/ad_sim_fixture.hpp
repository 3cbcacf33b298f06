/*
 * Gives each test its own engine::World, a simulated SDK set built over it from JSON text, and
 * helpers that move its clocks. A test calls start() first, then initMediation() or
 * initializeSdk(), then requests ads and calls step() or run() so that the callbacks can arrive.
 * Results are read from TestListener::got, the pause flags and the journal lines, which the
 * constructor hooks up before any AdSim exists. The world and these records outlive sim.reset(),
 * so a test that starts twice goes on with the same clocks and clears the records itself where it
 * needs to.
 */
#pragma once
// A bare world with the simulated ad SDKs installed from an "ads" section,
// driven the way the runner drives a run: a frame when the app is in front,
// a frame's length of real time when a full-screen ad has it, and the
// between-frames tick after each. A tiny listener records callbacks.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/device.hpp"
#include "engine/platform/random.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/world/world.hpp"
#include "sim/ads/ad_sim.hpp"
#include "support/frame.hpp"

namespace ads_test {

namespace med = engine::sdk::mediation;

// Records one format's callbacks as "loaded", "load_failed:NoFill", "reward", ...
struct TestListener {
    // The callbacks capture this, so a listener must stay where it is after attach(). sub is
    // declared after got and is therefore destroyed first.
    std::vector<std::string> got;
    engine::sdk::Subscription sub;

    void attach(med::MediationSdk& sdk, med::AdFormat format) {
        med::AdCallbacks cb;
        auto note = [this](const char* e) {
            return [this, e](const std::string&, const med::AdInfo&) { got.push_back(e); };
        };
        cb.onLoaded = note("loaded");
        cb.onLoadFailed = [this](const std::string&, const med::ErrorInfo& e) {
            got.push_back(std::string("load_failed:") + med::errorCodeName(e.code));
        };
        cb.onDisplayed = note("displayed");
        cb.onDisplayFailed = [this](const std::string&, const med::ErrorInfo& e, const med::AdInfo&) {
            got.push_back(std::string("display_failed:") + med::errorCodeName(e.code));
        };
        cb.onHidden = note("hidden");
        cb.onClicked = note("clicked");
        cb.onRevenuePaid = note("revenue");
        cb.onReceivedReward = [this](const std::string&, const med::Reward&, const med::AdInfo&) {
            got.push_back("reward");
        };
        sub = sdk.subscribe(format, std::move(cb));
    }
};

class AdSimTest : public ::testing::Test {
protected:
    AdSimTest() {
        world.time().setTicksPerSecond(3000 * 60);
        world.journal().setStampSource([this] {
            return engine::JournalStamp{world.time().frameCount(), world.time().time(),
                                        world.time().realtimeSinceStartup()};
        });
        world.journal().setSink([this](const engine::ojson& line) { journal.push_back(line); });
        pauseListener = world.addPauseListener([this](bool p) { pauses.push_back(p); });
    }
    ~AdSimTest() override { sim.reset(); }

    void start(const std::string& ads = "{}", std::uint64_t seed = 0) {
        world.random().reseed(seed);
        auto p = sim::ads::readAdSimProfile(nlohmann::json::parse(ads), "test.json");
        ASSERT_TRUE(p.ok()) << p.error().message;
        // The new AdSim is built before the assignment frees the old one, so tests that start
        // again call sim.reset() first to keep two from sharing the world.
        sim = std::make_unique<sim::ads::AdSim>(world, std::move(p.value()));
    }

    med::MediationSdk& mediation() { return *world.adSdks().mediation; }

    void step() {
        if (world.applicationPaused())
            world.advanceRealTime(test_support::kFrame);
        else
            world.frame(test_support::kFrame);
        world.tickServices();
    }
    // Counts real time, which also moves while an ad holds the app. The 1e-9 absorbs rounding in
    // the summed frame lengths: run(0.25) at 60 fps should take 15 steps, and a sum a hair short
    // would otherwise cost a sixteenth.
    void run(double seconds) {
        const double until = world.time().realtimeSinceStartup() + seconds - 1e-9;
        while (world.time().realtimeSinceStartup() < until) step();
    }
    // One step is enough only when the profile's initialisation latency fits in a frame; tests
    // with a longer init_seconds call initializeSdk() and run() themselves.
    void initMediation() {
        mediation().initializeSdk();
        step();
        ASSERT_TRUE(mediation().isInitialized());
    }

    // The journal's ad events as "sdk/format/event[:error]".
    std::vector<std::string> adEvents() const {
        // Requests have kind "ad" and are passed over. An event without a format leaves its place
        // empty, as in "mediation//initialized".
        std::vector<std::string> out;
        for (const auto& l : journal) {
            if (l["kind"] != "ad_event") continue;
            std::string s = l["sdk"].get<std::string>() + "/" +
                            (l.contains("format") ? l["format"].get<std::string>() : "") + "/" +
                            l["event"].get<std::string>();
            if (l.contains("error")) s += ":" + l["error"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }

    engine::World world;
    std::vector<engine::ojson> journal;
    std::vector<bool> pauses;
    int pauseListener = 0;
    std::unique_ptr<sim::ads::AdSim> sim;
};

}  // namespace ads_test
