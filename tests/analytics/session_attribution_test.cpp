// Session milestones over an hour of virtual time, and the attribution start-up.
#include "analytics/orvo_session_analytics_manager.hpp"
#include "analytics/tenjin_sdk_initializer.hpp"
#include "ads/policy/ads_ids.hpp"
#include "game_fixture.hpp"

namespace analytics_test {
namespace {

using parkour::OrvoSessionAnalyticsManager;
using parkour::TenjinSdkInitializer;

// Fixture for the session tests. A test calls begin, runs virtual time, then calls collect once;
// collect appends to sent without clearing it, so a second call would list the earlier events
// twice.
struct Session : GameWorld, ::testing::Test {
    OrvoSessionAnalyticsManager* session = nullptr;
    // The time kept here is relative to startedAt, because collect subtracts it from each line's
    // "rt".
    std::vector<std::pair<std::string, double>> sent;  // event name, real time

    // The manager gets its 0.5 s settle run before the session object exists, and the journal is
    // cleared after that, so its start-up lines are not counted. No frame runs between adding the
    // component and calling flags, so a test can change the switches before time moves on. An
    // empty flags leaves the defaults.
    void begin(bool withManager, std::function<void(OrvoSessionAnalyticsManager&)> flags = {}) {
        if (withManager) startManager();
        journal.clear();
        session = w.createObject("SessionAnalytics")->addComponent<OrvoSessionAnalyticsManager>();
        if (flags) flags(*session);
        startedAt = w.time().realtimeSinceStartup();
    }
    void collect() {
        // Analytics lines without a "name" are not sent events and are skipped.
        for (auto& l : kind("analytics"))
            if (l.contains("name"))
                sent.emplace_back(l["name"].get<std::string>(), l["rt"].get<double>() - startedAt);
    }
    double startedAt = 0;
};

TEST_F(Session, EveryMilestoneComesOnceOnRealTimeAndTheCountEndsAfterFiftyMinutes) {
    begin(true);
    int raised = 0;
    // The event is static and the callback holds a reference to a local, so it is unsubscribed
    // before the test returns.
    const int sub = OrvoSessionAnalyticsManager::on10minuteMethod.Subscribe([&] { ++raised; });
    w.time().setTimeScale(0);  // a paused game does not stop the session clock
    // Two hours runs far past the last milestone, so a repeated or extra event would show in the
    // count below.
    run(2 * 3600);
    collect();
    OrvoSessionAnalyticsManager::on10minuteMethod.Unsubscribe(sub);
    const int minutes[] = {1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    // This must stop the test on a mismatch: the loop indexes the 14 entries of minutes by the
    // size of sent.
    ASSERT_EQ(sent.size(), 14u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].first, "Session_" + std::to_string(minutes[i]) + "_Minutes");
        // 60 m + 1.5 s after the start, on the frame that covers it.
        EXPECT_NEAR(sent[i].second, 60.0 * minutes[i] + 1.5, test_support::kFrame + 1e-6);
    }
    EXPECT_EQ(session->currentMinutes, 50);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(w.routines().count(), 0u) << "the count ended";
}

// Thirteen of the fourteen milestones are switched off, leaving the ten-minute one at its default.
TEST_F(Session, OnlyTheFlaggedMilestoneIsSent) {
    begin(true, [](OrvoSessionAnalyticsManager& s) {
        for (bool* f : {&s.for1minutes, &s.for2minutes, &s.for3minutes, &s.for4minutes, &s.for5minutes, &s.for15inutes,
                        &s.for20inutes, &s.for25inutes, &s.for30inutes, &s.for35inutes, &s.for40inutes, &s.for45inutes,
                        &s.for50inutes})
            *f = false;
    });
    // The milestone is due at 60 * 10 + 1.5 = 601.5 s, so 600 s is just short of it and the next 2
    // s cover it. The 0 also shows that switched-off milestones leave currentMinutes alone.
    run(600);
    EXPECT_EQ(session->currentMinutes, 0);
    run(2);
    collect();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "Session_10_Minutes");
    EXPECT_EQ(session->currentMinutes, 10);
}

TEST_F(Session, WithoutAManagerAtHalfASecondNothingIsEverReported) {
    begin(false);
    run(0.6);
    startManager();  // too late for this session object
    // Long enough for milestones 1 to 5, the fifth being due at 301.5 s.
    run(400);
    collect();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(session->currentMinutes, 0);
}

TEST_F(Session, AFailedAnalyticsStartUpStillAdvancesTheMilestones) {
    // Set before begin, because the manager goes through its start-up inside that call.
    analytics = {{"dependencies", "unavailable"}};
    begin(true);
    int raised = 0;
    const int sub = OrvoSessionAnalyticsManager::on1minuteMethod.Subscribe([&] { ++raised; });
    // The first milestone is due at 61.5 s. Its event is raised and the minute counted although
    // nothing can be sent.
    run(65);
    OrvoSessionAnalyticsManager::on1minuteMethod.Unsubscribe(sub);
    collect();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(session->currentMinutes, 1);
    EXPECT_EQ(raised, 1);
}

struct Attribution : GameWorld, ::testing::Test {
    // Operation names in journal order, so a comparison with a list checks the sequence as well as
    // the content.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (auto& l : kind("attribution")) out.push_back(l["op"].get<std::string>());
        return out;
    }
};

TEST_F(Attribution, ConnectsWithTheKeyBeforeTheFirstFrameAndHandsAdsOver) {
    // The key has to be loaded before the frame below, in which the component connects.
    ASSERT_TRUE(parkour::AdsIds::LoadJson({{"TenjinKey", "K7Q2M9X4T1B8V5N3R6Z0C2W7Y4P9L1DS"}}, "ids"));
    auto* t = w.createObject("Attribution")->addComponent<TenjinSdkInitializer>();
    EXPECT_EQ(TenjinSdkInitializer::initializer.get(), t);
    EXPECT_FALSE(t->instance) << "not connected inside the creating call";
    w.frame(test_support::kFrame);
    EXPECT_EQ(ops(), (std::vector<std::string>{"instance", "store_type", "connect", "subscribe_mediation"}));
    EXPECT_EQ(kind("attribution")[0]["key_well_formed"], true);
    EXPECT_EQ(kind("attribution")[1]["value"], "google_play");

    // The same banner unit in two views: two subscriptions.
    TenjinSdkInitializer::initializer->AdmobBannerSubscription({1}, "ca-unit/1");
    TenjinSdkInitializer::initializer->AdmobBannerSubscription({2}, "ca-unit/1");
    TenjinSdkInitializer::initializer->AdmobAppOpenSubscription({3}, "ca-unit/2");
    auto subs = kind("attribution");
    // Four operations from connecting plus three subscriptions, so the new ones sit at indexes 4
    // to 6.
    ASSERT_EQ(subs.size(), 7u);
    EXPECT_EQ(subs[4]["ad"], 1);
    EXPECT_EQ(subs[5]["ad"], 2);
    EXPECT_EQ(subs[6]["format"], "app_open");

    auto* later = w.createObject("Later")->addComponent<TenjinSdkInitializer>();
    w.frame(test_support::kFrame);
    EXPECT_EQ(TenjinSdkInitializer::initializer.get(), later);
    EXPECT_EQ(ops().back(), "subscribe_mediation") << "the later one connects again";
    // Searching for the key's first characters also catches a shortened copy in a log or journal
    // line.
    for (const auto& l : logs) EXPECT_EQ(l.find("K7Q2M9X4"), std::string::npos);
    for (const auto& l : journal) EXPECT_EQ(l.dump().find("K7Q2M9X4"), std::string::npos);
    parkour::AdsIds::Clear();
}

TEST_F(Attribution, AHandOverBeforeTheConnectionIsRefusedWithAWarning) {
    auto* t = w.createObject("Attribution")->addComponent<TenjinSdkInitializer>();
    // No frame has run since the component was added, so the connection has not been made yet.
    t->AdmobBannerSubscription({1}, "u");
    EXPECT_TRUE(logged("Attribution is not connected yet; the banner ad is not subscribed"));
    EXPECT_TRUE(ops().empty());
}

}  // namespace
}  // namespace analytics_test
