// The analytics start-up and the fetch that follows it, for every outcome:
// what is logged, whether the initialised event is raised, whether the ads
// start-up runs, and what the values end up as.
#include "analytics/orvo_remote_config.hpp"
#include "game_fixture.hpp"

namespace analytics_test {
namespace {

using parkour::OrvoAnalysisManager;
using parkour::OrvoRemoteConfig;

// Stand in for the ad layer: count the start-up's calls.
struct CountingDirectNetwork : parkour::DirectNetworkStart {
    int inits = 0;
    // Real time of the latest Init() call; -1 means it has not been called.
    double at = -1;
    // Registers itself on waking, which is how the start-up reaches it: the tests put it on an
    // object of its own and hand the manager no reference.
    void awake() override { registered = engine::Handle<parkour::DirectNetworkStart>(this); }
    void Init() override {
        ++inits;
        at = world().time().realtimeSinceStartup();
    }
};
struct CountingAdLayer : parkour::AdLayerStart {
    int starts = 0;
    // Taken from the same real-time clock as the direct network's time, so the two can be
    // subtracted.
    double startedAt = -1;
    void StartAdController() override {
        ++starts;
        startedAt = world().time().realtimeSinceStartup();
    }
};

// One fetch outcome: the section configures the simulated remote config and the remaining fields
// are what must follow from it. The initialised event and the ads start-up are separate fields
// because they can differ.
struct FetchCase {
    const char* name;
    nlohmann::json section;
    std::vector<const char*> lines;  // in this order
    bool initialised;
    bool adsStart;
    int interTimer;
};

TEST(FetchFlow, EveryOutcomeEndsAsItShould) {
    // On success 45.7 is cut to the whole number 45. The other outcomes leave the timer at 60,
    // even the throttled one, whose section offers 5. A pending fetch or unreadable information
    // raises no initialised event but still starts the ads; a throw at the fetch itself does
    // neither.
    const FetchCase cases[] = {
        {"success",
         {{"values", {{"Inter_timer_ad", 45.7}}}},
         {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time 1970-01-01T00:00:00Z).", "Custom Firebase Fetched",
          "Remote Config key 'Inter_timer_ad' found its value'45.7'."},
         true,
         true,
         45},
        {"throttled",
         {{"status", "failure"}, {"reason", "throttled"}, {"values", {{"Inter_timer_ad", 5}}}},
         {"Fetch encountered an error.", "<color=Red><b>Firebase Local Json Activated</b></color>",
          "Fetch throttled until 1970-01-01T01:00:00Z"},
         true,
         true,
         60},
        {"error",
         {{"status", "failure"}, {"reason", "error"}},
         {"Fetch encountered an error.", "Firebase Local Json Activated", "Fetch failed for unknown reason"},
         true,
         true,
         60},
        {"invalid", {{"status", "failure"}, {"reason", "invalid"}}, {"Firebase Local Json Activated"}, true, true, 60},
        {"pending", {{"status", "pending"}}, {"Fetch completed successfully!", "Latest Fetch call still pending."}, false, true, 60},
        {"throw at the fetch", {{"status", "throw"}}, {"FetchFireBase Start", "could not be started"}, false, false, 60},
        {"throw at the information",
         {{"status", "throw"}, {"throw_in", "info"}},
         {"Fetch completed successfully!", "the fetch information could not be read"},
         false,
         true,
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld g;
        g.remoteConfig = c.section;
        auto* m = g.startManager(parkour::AnalyticsType::FIREBASE, 0);
        // The counters and the listener are added before the world runs on, so they are in place
        // when the fetch ends.
        auto* ads = m->gameObject().addComponent<CountingAdLayer>();
        auto* direct = g.w.createObject("OrvoAdmob")->addComponent<CountingDirectNetwork>();
        int initialised = 0;
        m->OnRemoteConfigInitialized.addListener([&] { ++initialised; });
        g.run(2.0);
        std::size_t at = 0;
        for (const char* line : c.lines) {
            // Each search begins at the entry matched last, that one included. Order is enforced
            // this way, while two neighbouring expectations may be met by the same log entry.
            auto it = std::find_if(g.logs.begin() + static_cast<long>(at), g.logs.end(),
                                   [&](const std::string& l) { return l.find(line) != std::string::npos; });
            ASSERT_NE(it, g.logs.end()) << "missing, or out of order: " << line;
            at = static_cast<std::size_t>(it - g.logs.begin());
        }
        EXPECT_EQ(initialised, c.initialised ? 1 : 0);
        EXPECT_EQ(ads->starts, c.adsStart ? 1 : 0);
        EXPECT_EQ(OrvoRemoteConfig::Inter_timer_ad, c.interTimer);
        // Five further seconds give a second start-up the time to show itself.
        g.run(5);
        EXPECT_EQ(ads->starts, c.adsStart ? 1 : 0) << "the ads start-up runs once per fetch outcome";
        // Holds for zero as well: when the fetch throws, neither of the two is started.
        EXPECT_EQ(direct->inits, ads->starts) << "the direct network is told first";
    }
}

TEST(FetchFlow, TheAdControllerStartsOneSecondOfRealTimeAfterTheDirectNetworkEvenWithTheGameStopped) {
    GameWorld g;
    // Game time stands still, so a wait counted in game seconds would never end and the ad
    // controller would not start within the run.
    g.w.time().setTimeScale(0);
    auto* m = g.startManager(parkour::AnalyticsType::FIREBASE, 0);
    auto* ads = m->gameObject().addComponent<CountingAdLayer>();
    auto* direct = g.w.createObject("OrvoAdmob")->addComponent<CountingDirectNetwork>();
    g.run(3);
    ASSERT_EQ(ads->starts, 1);
    ASSERT_EQ(direct->inits, 1);
    // The lower bound allows for floating-point rounding. The upper one leaves 0.05 s because the
    // wait can only be noticed on a frame.
    EXPECT_GE(ads->startedAt - direct->at, 1.0 - 1e-9);
    EXPECT_LT(ads->startedAt - direct->at, 1.0 + 0.05);
    // The test never sets adController, so the manager must have looked it up itself.
    EXPECT_EQ(m->adController.get(), ads) << "found on the manager's own object";
}

// The direct network starts from the start-up itself, mediation controller or not.
TEST(FetchFlow, WithoutAnAdControllerTheDirectNetworkStillStartsAndTheStartUpSaysSo) {
    GameWorld g;
    // No ad layer is added here, so the direct network's start cannot depend on finding one.
    auto* direct = g.w.createObject("OrvoAdmob")->addComponent<CountingDirectNetwork>();
    g.startManager();
    g.run(3);
    EXPECT_EQ(direct->inits, 1);
    EXPECT_TRUE(g.logged("no ad controller on \"AdController\""));
}

TEST(FetchFlow, TheFetchRunsWhateverTheAnalyticsStartUpGave) {
    // The fetch must run for all three results, while sendAnalytics becomes true for "available"
    // alone. The failure line belongs to "unavailable"; a throw does not log it.
    for (const char* deps : {"available", "unavailable", "throw"}) {
        SCOPED_TRACE(deps);
        GameWorld g;
        g.analytics = {{"dependencies", deps}};
        auto* m = g.startManager();
        EXPECT_EQ(m->sendAnalytics, std::string(deps) == "available");
        EXPECT_EQ(g.kind("remote_config").size() > 0, true);
        EXPECT_EQ(g.logged("=================> Firebase Initialization Failed"), std::string(deps) == "unavailable");
        EXPECT_EQ(g.logged("Checking Dependencies"), true);
    }
}

TEST(FetchFlow, ASecondManagerRemovesItselfAndTheFirstStaysRegistered) {
    GameWorld g;
    auto* first = g.startManager();
    auto* second = g.w.createObject("Another")->addComponent<OrvoAnalysisManager>();
    // The second manager is destroyed during the run, so it is watched through a handle, which
    // turns false; the raw pointer must not be used after that.
    engine::Handle<OrvoAnalysisManager> h(second);
    g.run(0.1);
    EXPECT_FALSE(h);
    EXPECT_EQ(OrvoAnalysisManager::instance(), first);
    EXPECT_EQ(g.kind("remote_config").front()["op"], "fetch");
    // A single fetch in the whole journal shows that the second manager went away without starting
    // one of its own.
    EXPECT_EQ(std::count_if(g.journal.begin(), g.journal.end(), [](auto& l) { return l["op"] == "fetch"; }), 1);
}

}  // namespace
}  // namespace analytics_test
