// The controller's creation and start-up: the order in which the formats are
// initialised on a first and a later run, the debugger, the SDK parameters,
// the duplicate, requests before the SDK is ready, and a controller destroyed
// with retries pending.
#include <algorithm>

#include "ad_world.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/platform/device.hpp"
#include "engine/storage/prefs_store.hpp"

namespace ad_layer_test {
namespace {

using parkour::AdConstants;
using parkour::AdController;
using parkour::OrvoRemoteConfig;

// The formats in the order their "Initializing" lines came.
std::vector<std::string> initOrder(const AdWorld& g) {
    // Each pair ties a piece of a log line to the short name used in the expected orders. The
    // order of this table has no effect on the result.
    const std::pair<const char*, const char*> names[] = {{"Initializing Banner", "banner"},
                                                         {"Initializing MRec", "mrec"},
                                                         {"Initializing App Open", "app_open"},
                                                         {"Initializing interstitial", "interstitial"},
                                                         {"Initializing Rewarded", "rewarded"}};
    std::vector<std::string> out;
    // Log lines are the outer loop, so names come out in the order they were logged, and a format
    // initialised twice would be listed twice and fail the comparison.
    for (const auto& l : g.logs)
        for (const auto& [text, name] : names)
            if (l.find(text) != std::string::npos) out.push_back(name);
    return out;
}

TEST(ControllerStart, FirstAndLaterRunsInitialiseTheFormatsInTheirOrder) {
    const std::vector<std::string> appOpenLast = {"banner", "mrec", "interstitial", "rewarded", "app_open"};
    const std::vector<std::string> appOpenEarly = {"banner", "mrec", "app_open", "interstitial", "rewarded"};
    struct Case {
        const char* name;
        bool secondRun;
        bool firstTimeFlag;
        AdController::AdStatus status;
        std::vector<std::string> order;
        std::size_t debuggers;
    };
    // App-open moves ahead of the interstitial when either the run is a later one or the
    // first-time flag is on; the last two rows have one condition each. The debugger follows the
    // Test status alone.
    const Case cases[] = {
        {"first run, no first-time app-open, live", false, false, AdController::AdStatus::Live, appOpenLast, 0},
        {"first run, first-time app-open allowed, test", false, true, AdController::AdStatus::Test, appOpenEarly, 1},
        {"second run, flag off, test", true, false, AdController::AdStatus::Test, appOpenEarly, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld g;
        // The stored value and the remote flag are set before the controller exists, so that they
        // are in place whenever its creation or start reads them.
        if (c.secondRun) g.w.prefs().setInt("AppOpenSplash", 1);
        OrvoRemoteConfig::ApOpn_first_time = c.firstTimeFlag;
        // The status is set through the setup callback, which runs after creation but before
        // StartAdController, because the start-up acts on it.
        auto* ctrl = g.started([&](AdController& a) { a.adStatus = c.status; });
        ctrl->StartAdController();  // a second fetch outcome: ignored
        g.play(5);
        EXPECT_EQ(g.requests("init").size(), 1u);
        EXPECT_EQ(initOrder(g), c.order);
        // The field keeps what was stored when the run began, 0 on a first run, while the stored
        // value itself ends at 1, so that the next launch counts as a later one.
        EXPECT_EQ(ctrl->appOpenSplashCall, c.secondRun ? 1 : 0);
        EXPECT_EQ(ctrl->showMaxOpenAdOnSplashSecondTime, c.secondRun || c.firstTimeFlag)
            << "no splash app-open outside scene 0, so the wish stays";
        EXPECT_EQ(g.w.prefs().getInt("AppOpenSplash", 0), 1);
        EXPECT_EQ(g.requests("debugger").size(), c.debuggers);
        // Extras that name a format belong to that ad unit and are left out; what remains are the
        // settings for the whole SDK, compared in the order they were made.
        std::vector<std::string> extras;
        for (const auto& l : g.requests("set_extra"))
            if (!l.contains("format")) extras.push_back(l["key"].get<std::string>() + "=" + l["value"].get<std::string>());
        EXPECT_EQ(extras, (std::vector<std::string>{"has_user_consent=true", "do_not_sell=false",
                                                    "disable_all_logs=true", "pisw=true"}))
            << "the log filter is closed since creation, so the SDK's logs are off";
        EXPECT_TRUE(g.w.device().keepScreenOn());
        EXPECT_TRUE(ctrl->iapInstance);
        EXPECT_EQ(g.count("MAX SDK Initialized"), 1);
    }
}

TEST(ControllerStart, CreationClosesTheLogFilterAndADuplicateRemovesItselfButCountsTheStart) {
    AdWorld g;
    auto* first = g.create();
    EXPECT_EQ(g.w.logger().filter(), engine::LogLevel::Warning);
    EXPECT_TRUE(g.logged("ID: " + g.w.device().deviceUniqueIdentifier()));
    // A handle is used because the duplicate destroys itself: the handle then tests false, where a
    // raw pointer would dangle.
    engine::Handle<AdController> second(g.w.createObject("Later")->addComponent<AdController>());
    g.play(0.1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdController::Instance(), first);
    EXPECT_EQ(AdConstants::getGameSession(), 2);
    // Two extras from each of two controllers make four. Neither was started, so these requests
    // come from creation alone.
    EXPECT_EQ(g.requests("set_extra").size(), 4u) << "consent and do-not-sell from both";
}

TEST(ControllerStart, RequestsBeforeTheSdkIsReadyShowNothingAndARewardedOneSaysSo) {
    AdWorld g;
    // The controller is created but not started, so the SDK stays uninitialised for the whole
    // test, however long it plays.
    auto* ctrl = g.create();
    int noAd = 0;
    AdController::noRewardedVideoMethod.Subscribe([&] { ++noAd; });
    bool rewarded = false;
    ctrl->ShowAd(parkour::AdType::INTERSTITIAL, "Intr_lvl_fail", nullptr);
    ctrl->ShowAd(parkour::AdType::REWARDED, "Rewarded_skip", [&] { rewarded = true; });
    ctrl->LoadAd(parkour::AdType::INTERSTITIAL);
    g.play(1);
    EXPECT_TRUE(g.requests("load").empty());
    EXPECT_TRUE(g.requests("show").empty());
    // Both an interstitial and a rewarded ad were refused, yet the event fired once: only the
    // rewarded request tells its listeners that there is no ad.
    EXPECT_EQ(noAd, 1);
    EXPECT_EQ(g.count("-------- No Rewarded Ad Available --------"), 1);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(ctrl->IsInterstitialAdAvailable());
    EXPECT_FALSE(ctrl->IsRewardedAdAvailable());
}

TEST(ControllerStart, ADestroyedControllerRunsNoPendingRetryOrReset) {
    // The profile leaves two timers pending at once: an interstitial that never fills waits for
    // its retry, and a rewarded load of 120 s is still under way when its 60 s reset would fall
    // due.
    AdWorld g(nlohmann::json{{"mediation", {{"interstitial", {{"fill", false}}}, {"rewarded", {{"load_seconds", 120}}}}}});
    auto* ctrl = g.started();
    ASSERT_TRUE(g.until([&] { return ctrl->interstitialRetryAttempt == 1; }));
    // Counted before the controller goes; the 200 s that follow outlast the 2 s retry, the 60 s
    // reset and the 120 s load, so any survivor would add a load.
    const auto loads = g.requests("load").size();
    g.w.destroy(&ctrl->gameObject());
    g.play(200);
    EXPECT_EQ(g.requests("load").size(), loads) << "the 2 s retry and the 60 s rewarded reset died with it";
    EXPECT_FALSE(AdController::instance);
}

TEST(ControllerStart, UnknownAdTypesAreLoggedAndIgnored) {
    AdWorld g;
    auto* ctrl = g.started();
    // The journal's length marks where the start-up's own requests end, so the last check looks
    // only at lines these three calls may have added.
    const auto requests = g.journal.size();
    ctrl->ShowAd(static_cast<parkour::AdType>(42), "x", nullptr);
    // This type has the value 6 and is known, so it is ignored without a log line, whereas 42 is
    // reported as unknown.
    ctrl->ShowAd(parkour::AdType::OPEN_AD_MAX, "x", nullptr);
    ctrl->ShowBannerAd(static_cast<parkour::BannerAdTypes>(9), "x");
    EXPECT_EQ(g.count("unknown ad type 42"), 1);
    EXPECT_EQ(g.count("unknown banner ad type 9"), 1);
    EXPECT_EQ(g.count("unknown ad type 6"), 0) << "a known type above 3 is ignored quietly";
    EXPECT_TRUE(std::none_of(g.journal.begin() + static_cast<long>(requests), g.journal.end(),
                             [](const auto& l) { return l["kind"] == "ad"; }));
}

}  // namespace
}  // namespace ad_layer_test
