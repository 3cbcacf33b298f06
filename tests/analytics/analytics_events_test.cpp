// Reports: custom events, ad kinds and paid impressions by analytics type,
// reports before start-up, and the messaging callbacks.
#include <nlohmann/json.hpp>

#include "analytics/analytics_manager.hpp"
#include "game_fixture.hpp"
#include "sim/sim_analytics.hpp"

namespace analytics_test {
namespace {

using parkour::AdType;
using parkour::AnalyticsType;
using parkour::BannerAdTypes;

// Shared by the tests that report a paid impression. The revenue, network, format and unit id come
// back in the expected FIREBASE parameters; the placement does not.
const engine::sdk::mediation::AdInfo kImpression{.adUnitIdentifier = "7c2e9f4a1b6d0835",
                                                 .adFormat = "INTER",
                                                 .networkName = "Mintegral",
                                                 .placement = "Intr_lvl_fail",
                                                 .revenue = 0.0123};

// Keeps the analytics journal entries that carry a name, which leaves out entries that are not
// events. Journal order is preserved, and the comparison of whole sequences below relies on it.
std::vector<engine::ojson> events(const GameWorld& g) {
    std::vector<engine::ojson> out;
    for (auto& l : g.kind("analytics"))
        if (l.contains("name")) out.push_back(l);
    return out;
}

TEST(AnalyticsEvents, TheAnalyticsTypeDecidesWhereAdReportsGo) {
    struct Case {
        AnalyticsType type;
        std::vector<std::string> names;  // "service:name"
        // Whether the log must hold the "No analytics sent" line.
        bool noneLine;
    };
    // Each type gets the same five calls. Custom arrives whatever the type; of the four ad calls
    // ENGINE yields two events, FIREBASE just the impression, and NONE and FACEBOOK nothing. Those
    // last two differ in the log line alone.
    const Case cases[] = {
        {AnalyticsType::ENGINE, {"analytics:Custom", "engine:Ads_Analysis", "engine:Ads_Analysis"}, false},
        {AnalyticsType::FIREBASE, {"analytics:Custom", "analytics:ad_impression"}, false},
        {AnalyticsType::NONE, {"analytics:Custom"}, true},
        {AnalyticsType::FACEBOOK, {"analytics:Custom"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new world for each case, so the journal and the log hold nothing from the previous
        // type.
        GameWorld g;
        auto* m = g.startManager(c.type);
        // Reports are dropped while sendAnalytics is false, so the expected lists mean something
        // only once start-up has succeeded.
        ASSERT_TRUE(m->sendAnalytics);
        m->CustomEvent("Custom");
        m->AdAnalysis(BannerAdTypes::BANNER);
        m->AdAnalysis(AdType::OPEN_AD_MAX);
        m->AdAnalysis(BannerAdTypes::IDLE_NATIVE);
        m->PaidAdAnalytics("inter", kImpression);
        std::vector<std::string> got;
        // Service and name are joined so that one comparison checks the destination, the name, the
        // order and the number of events.
        for (auto& e : events(g)) got.push_back(e["service"].get<std::string>() + ":" + e["name"].get<std::string>());
        EXPECT_EQ(got, c.names);
        EXPECT_EQ(g.logged("No analytics sent"), c.noneLine);
        // Logged under every type, as the custom event does not depend on analyticsType.
        EXPECT_TRUE(g.logged("Orvo_Firebase_Custom"));
    }
}

TEST(AnalyticsEvents, AdKindAndImpressionCarryTheirParameters) {
    GameWorld g;
    g.setDevice({{"app_version", "1.0.3"}});
    auto* m = g.startManager(AnalyticsType::ENGINE);
    m->AdAnalysis(AdType::INTERSTITIAL_LIMITED);
    // The app version is the parameter's key and the ad kind its value, which is why the device is
    // set up before the manager starts.
    EXPECT_EQ(events(g).back()["params"], (engine::ojson{{"1.0.3", "ad_limited_interstitial"}}));
    // The type is read when a report is made, so changing it on a running manager redirects the
    // next report.
    m->analyticsType = AnalyticsType::FIREBASE;
    m->PaidAdAnalytics("unused", kImpression);
    // Compared as text, so the order of the keys and the way the revenue is written are checked
    // along with the values. The first argument, "unused", appears nowhere in it.
    EXPECT_EQ(events(g).back()["params"].dump(),
              R"({"ad_platform":"AppLovin","ad_source":"Mintegral","ad_unit_name":"7c2e9f4a1b6d0835",)"
              R"("ad_format":"INTER","value":0.0123,"currency":"USD"})");
}

TEST(AnalyticsEvents, ReportsBeforeTheStartUpOrAfterItFailedAreDroppedSilently) {
    {
        GameWorld g;
        // Start-up takes a second here and the reports come after half of one, so they fall in the
        // middle of it.
        g.analytics = {{"latency", 1.0}};
        auto* m = g.w.createObject("AdController")->addComponent<parkour::OrvoAnalysisManager>();
        g.run(0.5);
        m->CustomEvent("TooEarly");
        m->AdAnalysis(AdType::REWARDED);
        m->PaidAdAnalytics("x", kImpression);
        g.run(1.0);
        // By 1.5 s start-up has succeeded and there are still no events: early reports are
        // dropped, not queued for later.
        ASSERT_TRUE(m->sendAnalytics);
        EXPECT_TRUE(events(g).empty());
        EXPECT_FALSE(g.logged("TooEarly"));
    }
    GameWorld failed;  // one game per process: the first world is gone
    failed.analytics = {{"dependencies", "unavailable"}};
    auto* f = failed.startManager();
    f->CustomEvent("Never");
    EXPECT_TRUE(events(failed).empty());
}

TEST(AnalyticsEvents, MessagingLogsWhatArrivesButNeverTheToken) {
    GameWorld g;
    g.startManager();
    g.run(0.1);
    EXPECT_TRUE(g.logged("Received Registration Token: "));
    // The two searches below look for this exact text, so it has to follow the form the simulator
    // gives its tokens; otherwise they would pass without testing anything.
    const std::string token = "sim-token-" + g.w.device().deviceUniqueIdentifier();
    for (const auto& l : g.logs) EXPECT_EQ(l.find(token), std::string::npos) << l;
    for (const auto& j : g.journal) EXPECT_EQ(j.dump().find(token), std::string::npos) << j.dump();

    g.logs.clear();
    // A message with neither notification nor data logs its first line alone. The log is cleared
    // before each delivery because the whole list is compared.
    g.sims.messaging->deliver({});
    g.run(0.05);
    EXPECT_EQ(g.logs, (std::vector<std::string>{"Received a new message"}));
    g.logs.clear();
    g.sims.messaging->deliver({engine::sdk::MessagingNotification{"Hi", "Play"}, {{"level", "3"}}});
    g.run(0.05);
    EXPECT_EQ(g.logs, (std::vector<std::string>{"Received a new message", "Title: Hi", "Body: Play", "Message data:",
                                                "level: 3"}));
}

TEST(AnalyticsEvents, WithoutAManagerInstanceWarnsAndGivesNothing) {
    GameWorld g;
    // No manager was created in this world, so instance() must return null and log the warning
    // rather than create one.
    EXPECT_EQ(parkour::OrvoAnalysisManager::instance(), nullptr);
    EXPECT_TRUE(g.logged("OrvoAnalysisManager instance is null."));
}

// Every hook of the analytics manager can be bound by a scene or a QA call, with
// its arguments checked; none of them reports anything.
TEST(AnalyticsEvents, EveryAnalyticsHookIsCallableByNameWithItsArguments) {
    GameWorld g;
    auto* manager = g.w.createObject("Analytics")->addComponent<parkour::AnalyticsManager>();
    // Arguments are given as JSON arrays. An empty list is written as array(), since bare braces
    // would make a JSON null.
    const std::pair<const char*, nlohmann::json> calls[] = {
        {"MoreGamesQuit", nlohmann::json::array()}, {"MoreGamesCancel", nlohmann::json::array()},
        {"MoreGamesMore", nlohmann::json::array()}, {"PrivacyPolicyConsentYes", nlohmann::json::array()},
        {"PrivacyPolicyConsentNo", nlohmann::json::array()}, {"PrivacyPolicyDocumentReading", nlohmann::json::array()},
        {"HouseAdsNameEvent", {"a"}}, {"HouseAds_SpecificGameEvent_Click", {"g", "e"}}, {"otherads", {1}},
        {"adsServed", {"x"}}, {"currentVersion", nlohmann::json::array()}, {"GameStartStatus", nlohmann::json::array()},
        {"InternetConnection", {true}}, {"characterUnlock", {2}}, {"characterDeath", {1, 3}},
        {"miniEvents", {"n", "v"}}, {"rewarded_watch", {7, 1, 2}}, {"LevelStatus", {4, 9}},
        {"rateus", nlohmann::json::array()}, {"moregames", nlohmann::json::array()}, {"AdsLoadStatus", {"s"}},
        {"InHouseLoadStatus", {"s"}}, {"languageSelect", {"en"}}, {"inAppPurchaseAnalytics", {"id", false}},
        {"AutoFire", {"id", true}}, {"MatchesWon", nlohmann::json::array()}, {"MatchesLoss", nlohmann::json::array()},
        {"NeverAskAgainForRemoveAds", nlohmann::json::array()}, {"crossPromotionAnalysis", {"c"}}};
    // Pins the size of the table, so a row cannot go missing unnoticed; adding a hook means
    // changing this number too.
    EXPECT_EQ(std::size(calls), 29u);
    for (auto& [name, args] : calls) {
        engine::Status s = g.w.types().invoke(*manager, name, args);
        // The error is read only when the call failed, as a successful status has none to give.
        EXPECT_TRUE(s) << name << ": " << (s ? "" : s.error().message);
    }
    // Each row breaks one rule: an argument missing, a number for a string, 8 where 7 was accepted
    // above, a negative level, a number for a bool, and 4294967296, which is 2^32 and does not fit
    // in 32 bits.
    const std::pair<const char*, nlohmann::json> refused[] = {
        {"characterDeath", {1}}, {"miniEvents", {"n", 2}}, {"rewarded_watch", {8, 1, 2}},
        {"LevelStatus", {-1, 1}}, {"AutoFire", {"id", 1}}, {"characterDeath", {1, 4294967296}}};
    for (auto& [name, args] : refused) EXPECT_FALSE(g.w.types().invoke(*manager, name, args)) << name << args;
}

}  // namespace
}  // namespace analytics_test
