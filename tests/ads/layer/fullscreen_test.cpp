// Interstitial and rewarded ads: the capping and spacing after each format
// closes, the retry delays, the rewarded outcomes (also under the SDK faults
// the simulation can play), and the ads switch.
#include "ad_world.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "ads/layer/register_direct_ads.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/storage/prefs_store.hpp"

namespace ad_layer_test {
namespace {

namespace med = engine::sdk::mediation;
using parkour::AdConstants;
using parkour::AdController;
using parkour::AdsIds;
using parkour::AdType;

// Shows one full-screen ad of `format` and waits until the app is back and the ad closed.
void showAndClose(AdWorld& g, const std::string& format) {
    // A failed ASSERT here leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. Without that wrapper a test would run on with an ad still up and
    // count the wrong requests.
    auto& c = *g.ctrl;
    g.play(2.5);  // past the spacing after initialisation (1 s interstitial, 2 s rewarded)
    if (format == "interstitial") {
        ASSERT_TRUE(g.loaded(med::AdFormat::Interstitial, AdsIds::InterstitialAdUnitId()));
        c.ShowInterstitial("Intr_lvl_fail");
        // The interstitial's close is read from the controller's own flag; the other two formats
        // have their close read from the log.
        ASSERT_TRUE(g.until([&] { return !c.isIntersitialOpened; }));
    } else if (format == "rewarded") {
        ASSERT_TRUE(g.loaded(med::AdFormat::Rewarded, AdsIds::RewardedAdUnitId()));
        // The count is taken before the show, so the wait ends only on a new close and not on one
        // already in the log.
        const int closes = g.count("Rewarded ad dismissed");
        c.ShowRewardedAd(nullptr, "Rewarded_skip");
        ASSERT_TRUE(g.until([&] { return g.count("Rewarded ad dismissed") > closes; }));
    } else {
        ASSERT_TRUE(g.loaded(med::AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()));
        const int closes = g.count("Closed App Open Ads");
        c.ShowAppLovinAppOpen("AppOpenOnResume");
        ASSERT_TRUE(g.until([&] { return g.count("Closed App Open Ads") > closes; }));
    }
    // Closing and coming back to the app are separate conditions. Callers time their spacing from
    // here, so a still paused app would spoil what they measure.
    ASSERT_FALSE(g.w.applicationPaused());
}

// Each format closes in a fresh world, then an interstitial and an app-open ad are both asked for
// five seconds later. A capped format leaves its log line and no show request; an uncapped one
// leaves a show request and no log line. The rewarded close is the odd one out: it holds back
// interstitials but not app-open ads.
TEST(Capping, EachClosedFormatCapsWhatItShould) {
    struct Case {
        const char* closed;
        bool interstitialCapped, appOpenCapped;
    };
    for (const Case c : {Case{"interstitial", true, true}, Case{"rewarded", true, false}, Case{"app_open", true, true}}) {
        SCOPED_TRACE(c.closed);
        AdWorld g;
        auto* ctrl = g.started();
        ASSERT_NO_FATAL_FAILURE(showAndClose(g, c.closed));
        // Both ads must be ready before the requests, or a missing show could come from an ad that
        // had not loaded instead of from the capping.
        ASSERT_TRUE(g.loaded(med::AdFormat::Interstitial, AdsIds::InterstitialAdUnitId()));
        ASSERT_TRUE(g.loaded(med::AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()));
        // The baseline already contains the show made by the helper, so only the two requests
        // below can raise it.
        const std::size_t shows = g.requests("show").size();
        // Five seconds lies inside the ten-second interstitial spacing that the next test
        // measures.
        g.play(5);
        ctrl->ShowInterstitial("Intr_lvl_fail");
        ctrl->ShowAppLovinAppOpen("AppOpenOnResume");
        EXPECT_EQ(g.count("--------Not Showing Inter Due To Time Capping.--------"), c.interstitialCapped ? 1 : 0);
        EXPECT_EQ(g.count("----- Not Showing App Open Ad due to Time Capping. ------"), c.appOpenCapped ? 1 : 0);
        // Each negated flag adds one when that format is not capped. After a rewarded close this
        // is shows + 0 + 1, because only the app-open ad goes through; after the other two it is
        // shows + 0 + 0.
        const std::size_t expected = shows + !c.interstitialCapped + !c.appOpenCapped;
        EXPECT_EQ(g.requests("show").size(), expected);
    }
}

// Refused requests must not restart the spacing. If the one at 9.9 s did, the next permitted show
// would move to about 19.9 s and the request at 10 s would fail.
TEST(Capping, AnInterstitialClosedAtTIsCappedAtTPlus5AndMayShowAtTPlus10) {
    AdWorld g;
    auto* ctrl = g.started();
    ASSERT_NO_FATAL_FAILURE(showAndClose(g, "interstitial"));
    // This is read after the helper has seen the close, so it can be slightly later than the close
    // itself. The check at 9.9 s leaves a tenth of a second for that lag.
    const double closedAt = g.rt();
    ASSERT_TRUE(g.loaded(med::AdFormat::Interstitial, AdsIds::InterstitialAdUnitId()));
    const std::size_t shows = g.requests("show", "interstitial").size();
    for (const double at : {5.0, 9.9}) {
        // The small tolerance keeps accumulated rounding in the clock from costing one more frame,
        // which matters for the check at 9.9 s.
        ASSERT_TRUE(g.until([&] { return g.rt() >= closedAt + at - 1e-9; }));
        ctrl->ShowInterstitial("Intr_lvl_fail");
        EXPECT_FALSE(ctrl->IsInterTimeComplete());
    }
    // One line for each refused request, at 5 s and at 9.9 s; the show that opened the test was
    // not refused.
    EXPECT_EQ(g.count("Not Showing Inter Due To Time Capping"), 2);
    ASSERT_TRUE(g.until([&] { return g.rt() >= closedAt + 10 - 1e-9; }));
    // The permitted show goes through the general ShowAd entry, so both ways of asking for an
    // interstitial meet the same spacing rule.
    ctrl->ShowAd(AdType::INTERSTITIAL, "Intr_lvl_fail", nullptr);
    EXPECT_EQ(g.requests("show", "interstitial").size(), shows + 1);
    // No frame has played since the request, so the flag is set by asking for the ad and not by
    // its display.
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
}

// Every load fails until the fault is lifted, so the time between load requests is the retry
// delay. The counter and the delay are checked apart, because the delay stops growing at 64 s
// while the counter goes on.
TEST(Retries, FailedLoadsWaitTwiceAsLongUpTo64SecondsAndASuccessStartsAgain) {
    struct Case {
        const char* format;
        // A pointer to member lets one loop read a different counter of the controller for each
        // format.
        int AdController::*attempts;
        bool resetOnSuccess;
    };
    const Case cases[] = {{"interstitial", &AdController::interstitialRetryAttempt, true},
                          {"rewarded", &AdController::rewardedRetryAttempt, true},
                          {"banner", &AdController::bannerRetryAttempt, true},
                          {"app_open", &AdController::appOpenRetryAttempt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        AdWorld g(nlohmann::json{{"mediation", {{c.format, {{"fill", false}}}}}});
        parkour::OrvoRemoteConfig::use_admob_banner = false;  // the mediation banner loads at once
        auto* ctrl = g.started([](AdController& a) { a.showBannerOnIntialization = true; });
        // The delays add up to 190 s, and one more second absorbs frame lag. That is room for the
        // first load and seven retries, with the next retry still 64 s after the last one.
        g.play(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
        std::vector<double> gaps;
        const auto loads = g.requests("load", c.format);
        // Starting at 1 pairs each load with the one before it, so eight loads give seven gaps.
        // Rounding to a tenth of a second hides the frame on which a timer happened to fire.
        for (std::size_t i = 1; i < loads.size(); ++i)
            gaps.push_back(std::round((loads[i]["rt"].get<double>() - loads[i - 1]["rt"].get<double>()) * 10) / 10);
        EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
        // Eight failures: the first load and its seven retries.
        EXPECT_EQ(ctrl->*c.attempts, 8);
        // An empty configuration lifts the fill fault. The retry already waiting comes within 64
        // s, so the 65 s below are enough for one successful load.
        g.setAds(nlohmann::json::object());
        g.play(65);
        EXPECT_EQ(ctrl->*c.attempts, c.resetOnSuccess ? 0 : 8) << "the app-open counter is never reset";
    }
}

// Each case ends in exactly one of three outcomes: the reward callback, the cancel event or the
// event for no available ad. The two other counts must stay at zero, which also catches an ad that
// is both paid and cancelled.
struct RewardCase {
    const char* name;
    nlohmann::json ads;
    bool closeEarly;
    int rewards, cancels, noAd;
};

// The close settles the outcome. A reward reported before it is paid once, even if the SDK repeats
// either callback; a reward reported after it comes too late, and the ad counts as cancelled.
TEST(Rewarded, TheRewardRunsOnceAfterACompletedAdAndNeverOtherwise) {
    // Builds a configuration with one fault switched on: faults("duplicate_hidden") gives
    // {"faults": {"duplicate_hidden": true}}.
    const auto faults = [](const char* f) { return nlohmann::json{{"faults", {{f, true}}}}; };
    // The early-close case stretches the ad to 30 s, so that closing it after about 0.2 s surely
    // comes before it has been watched to the end.
    const RewardCase cases[] = {
        {"watched to the end", {}, false, 1, 0, 0},
        {"closed early", {{"mediation", {{"rewarded", {{"show_seconds", 30}}}}}}, true, 0, 1, 0},
        {"display fails", {{"mediation", {{"rewarded", {{"display_fail", true}}}}}}, false, 0, 0, 1},
        {"two hidden callbacks", faults("duplicate_hidden"), false, 1, 0, 0},
        {"two reward callbacks", faults("duplicate_reward"), false, 1, 0, 0},
        {"reward after hidden", faults("reward_after_hidden"), false, 0, 1, 0},
        {"reward after two hidden",
         {{"faults", {{"reward_after_hidden", true}, {"duplicate_hidden", true}}}},
         false,
         0,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves its configuration empty, which makes a null JSON value; it is
        // replaced by an empty object before the world is built.
        AdWorld g(c.ads.is_null() ? nlohmann::json::object() : c.ads);
        auto* ctrl = g.started();
        // closedWhenRewarded starts at -1, so a reward that never ran can be told from one that
        // ran before any close was logged, which would give 0.
        int rewards = 0, cancels = 0, noAd = 0, closedWhenRewarded = -1;
        AdController::cancelRewardedAdMethod.Subscribe([&] { ++cancels; });
        AdController::noRewardedVideoMethod.Subscribe([&] { ++noAd; });
        ASSERT_TRUE(g.loaded(med::AdFormat::Rewarded, AdsIds::RewardedAdUnitId()));
        g.play(2.5);  // past the rewarded spacing after initialisation
        // The ad about to be shown is already in this count, so a higher count at the end means
        // that a load followed it, whether it was watched, cancelled or never displayed.
        const std::size_t loads = g.requests("load", "rewarded").size();
        ctrl->ShowAd(AdType::REWARDED, "Rewarded_skip", [&] {
            ++rewards;
            // The callback counts the closes logged so far. A result of 1 shows that the reward
            // waited for the close instead of running as soon as the SDK granted it.
            closedWhenRewarded = g.count("-------- Rewarded ad dismissed --------");
        });
        // The ad needs a moment to come up, because the early close below has to find one on
        // screen.
        g.play(0.2);
        if (c.closeEarly) {
            ASSERT_TRUE(g.sim->closeAd());
        }
        // Long enough for an unforced ad to finish and for repeated or late callbacks to arrive
        // before the three counts are read.
        g.play(3);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(noAd, c.noAd);
        if (c.rewards) {
            EXPECT_EQ(closedWhenRewarded, 1) << "the reward runs when the ad has closed";
        }
        EXPECT_GT(g.requests("load", "rewarded").size(), loads) << "the next rewarded ad loads";
    }
}

// The load outlasts the test, so it neither succeeds nor fails, and only the guard's own time
// limit can clear the loading flag.
TEST(Rewarded, NoAdAvailableAlertsAndTheLoadGuardClearsAfterSixtySeconds) {
    AdWorld g(nlohmann::json{{"mediation", {{"rewarded", {{"load_seconds", 1000}}}}}});
    auto* ctrl = g.started();
    int noAd = 0;
    AdController::noRewardedVideoMethod.Subscribe([&] { ++noAd; });
    ctrl->ShowRewardedAd([] { FAIL() << "no reward without an ad"; }, "Rewarded_skip");
    // No frame has played since the request: the refusal is reported at once instead of waiting
    // for the load.
    EXPECT_EQ(noAd, 1);
    EXPECT_TRUE(g.logged("cannot show the alert")) << "the native alert is asked for (no Android runtime here)";
    EXPECT_TRUE(ctrl->isRewardedAdisbeingLoaded);
    // 59.9 s and then 0.2 s make 60.1 s, so the two checks stand on either side of the
    // sixty-second limit.
    g.play(59.9);
    EXPECT_TRUE(ctrl->isRewardedAdisbeingLoaded);
    g.play(0.2);
    EXPECT_FALSE(ctrl->isRewardedAdisbeingLoaded) << "a load that never answers does not block rewarded ads";
}

TEST(AdsSwitch, WithAdsOffRewardedStillWorksAndInterstitialsAndAppOpenDoNothing) {
    AdWorld g;
    // Set before the controller starts, so its first loads already see ads switched off. Setting
    // it later would leave interstitial and app-open loads in the journal.
    g.w.prefs().setInt("ADS_KEY", 0);
    auto* ctrl = g.started();
    g.play(2);
    int rewards = 0;
    // These four requests must leave no trace. They come before the rewarded ad, so they are not
    // refused merely because another ad is up.
    ctrl->ShowAd(AdType::INTERSTITIAL, "Intr_lvl_fail", nullptr);
    ctrl->LoadAd(AdType::STATIC);
    ctrl->ShowAppLovinAppOpen("AppOpenOnResume");
    ctrl->ShowBannerAd(parkour::BannerAdTypes::NATIVE, "Mrec_pause");
    // With ads off the rewarded ad must still load as well as show, since players ask for it
    // themselves.
    ASSERT_TRUE(g.loaded(med::AdFormat::Rewarded, AdsIds::RewardedAdUnitId()));
    g.play(2.5);
    ctrl->ShowAd(AdType::REWARDED, "Rewarded_skip", [&] { ++rewards; });
    g.play(2);
    EXPECT_EQ(rewards, 1);
    for (const char* f : {"interstitial", "app_open"}) {
        // The load requests must be missing too: with ads off nothing is fetched, not just kept
        // from the screen.
        EXPECT_TRUE(g.requests("load", f).empty()) << f;
        EXPECT_TRUE(g.requests("show", f).empty()) << f;
    }
    EXPECT_TRUE(g.requests("show", "mrec").empty());
}

TEST(AdsSwitch, SwitchingAdsOffHidesTheStandardBannerAndLaterShowsDoNothing) {
    AdWorld g;
    auto* ctrl = g.started();
    g.play(2);
    ctrl->ShowBannerAd(parkour::BannerAdTypes::BANNER, "Banner");
    g.play(1);
    // The baselines are taken after the banner is up, so the checks below see only what the switch
    // and the later request do.
    const auto hidesBefore = g.requests("hide", "banner").size();
    const auto showsBefore = g.requests("show", "banner").size();
    AdConstants::disableAds();
    // The hide request is there with no frame played in between, so disableAds() reaches the
    // banner directly and does not wait for an update.
    EXPECT_EQ(g.requests("hide", "banner").size(), hidesBefore + 1);
    EXPECT_FALSE(ctrl->isBannerAdShowing);
    ctrl->ShowBannerAd(parkour::BannerAdTypes::BANNER, "Banner");
    // The count stays equal to the baseline, so the request after the switch is dropped and does
    // not bring the hidden banner back.
    EXPECT_EQ(g.requests("show", "banner").size(), showsBefore);
}

// During an outage the player keeps asking: each request's own load fails
// too, but one retry chain per format goes on, not one per request.
TEST(Retries, RequestsDuringAnOutageKeepOneRetryChainPerFormat) {
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        AdWorld g(nlohmann::json{{"mediation", {{format, {{"fill", false}}}}}});
        auto* ctrl = g.started();
        // Six requests, three seconds apart, fall among the early retries. If each failed load
        // began its own chain, there would be about seven chains by the end.
        for (int i = 0; i < 6; ++i) {
            g.play(3);
            ctrl->ShowAd(std::string(format) == "rewarded" ? AdType::REWARDED : AdType::INTERSTITIAL, "Test", nullptr);
        }
        // A chain needs 2 + 4 + 8 + 16 + 32 = 62 s to reach the 64 s delay, so after 300 s the
        // growth is over and the last 100 s show only the steady rhythm.
        g.play(300);
        const double from = g.rt() - 100;
        int late = 0;
        // The comparison adds 1 for each load inside the window. One chain gives one or two;
        // several chains would each add at least one.
        for (const auto& l : g.requests("load", format)) late += l["rt"].get<double>() >= from;
        EXPECT_LE(late, 2) << "loads in the last 100 s: one chain at 64 s makes one or two";
    }
}

// A full-screen ad that fails to display was never on screen: the player's
// next real return from the background gets its app-open ad.
TEST(Resume, AFullScreenAdThatFailsToDisplayLeavesTheNextReturnItsAppOpenAd) {
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        AdWorld g(nlohmann::json{{"mediation", {{format, {{"display_fail", true}}}}}});
        auto* ctrl = g.started();
        // Twelve seconds gets past the spacing after the start, so a missing app-open ad further
        // down could not be put down to capping.
        g.play(12);
        if (std::string(format) == "interstitial")
            ctrl->ShowInterstitial("Intr_lvl_fail");
        else
            ctrl->ShowRewardedAd(nullptr, "Rwd_skip");
        EXPECT_TRUE(AdConstants::IsAdWasShowing) << "asked for and not yet closed";
        g.play(1);
        // The failed display has to clear the flag. Left set, it would be used up by the next
        // return, and the player would get no app-open ad there.
        EXPECT_FALSE(AdConstants::IsAdWasShowing);
        // Pausing and resuming in the same frame stands for leaving the app and coming back. The
        // show request is made during the resume, so it can be counted straight away.
        g.w.setApplicationPaused(true);
        g.w.setApplicationPaused(false);
        EXPECT_EQ(g.requests("show", "app_open").size(), 1u);
    }
}

}  // namespace
}  // namespace ad_layer_test

namespace ad_layer_test::player_timing {

using parkour::AdConstants;
using parkour::AdController;

// A double tap on a rewarded offer: the second request, while the first ad is
// starting, is ignored; the first ad's reward and close still count.
TEST(PlayerTiming, ASecondRewardedRequestWhileTheFirstStartsIsIgnored) {
    AdWorld g;
    auto* ctrl = g.started();
    int noAd = 0, first = 0, second = 0;
    AdController::noRewardedVideoMethod.Subscribe([&] { ++noAd; });
    g.play(12);
    ctrl->ShowRewardedAd([&] { ++first; }, "Rewarded_skip");
    // No frame runs between the two requests, so the first ad is asked for but not yet displayed.
    // The second callback must neither replace the first nor wait for a later ad.
    ctrl->ShowRewardedAd([&] { ++second; }, "Rewarded_skip");
    ASSERT_TRUE(g.until([&] { return g.count("Rewarded ad dismissed") == 1; }, 10));
    EXPECT_EQ(first, 1) << "the watched ad's reward";
    EXPECT_EQ(second, 0);
    EXPECT_EQ(noAd, 0) << "no \"not available\" alert over the ad";
    EXPECT_EQ(g.count("Rewarded ad already showing; request ignored"), 1);
    EXPECT_EQ(g.requests("show", "rewarded").size(), 1u);
    // The close restarts the capping: an interstitial right after it is not shown.
    EXPECT_FALSE(ctrl->IsInterTimeComplete());
    ctrl->ShowInterstitial("Intr_lvl_fail");
    EXPECT_EQ(g.requests("show", "interstitial").size(), 0u);
}

// Home pressed between the show request and the ad's "displayed" callback:
// the ad asked for counts as showing, so no app-open comes over it, nor on
// the return from it; the next real return gets its app-open ad.
TEST(PlayerTiming, AReturnBeforeAFullScreenAdDisplaysBringsNoAppOpenOverOrAfterIt) {
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        AdWorld g;
        auto* ctrl = g.started();
        g.play(12);
        if (std::string(format) == "interstitial")
            ctrl->ShowInterstitial("Intr_lvl_fail");
        else
            ctrl->ShowRewardedAd(nullptr, "Rewarded_skip");
        // The app leaves and returns before a frame has played, so the ad's displayed callback
        // cannot have come yet.
        g.w.setApplicationPaused(true);
        g.w.setApplicationPaused(false);
        // Covers the ad's display, its close and the return from it; the two asserts below confirm
        // that it was shown once and has ended.
        g.play(15);
        ASSERT_EQ(g.requests("show", format).size(), 1u);
        ASSERT_FALSE(ctrl->FullScreenAdAskedFor()) << "the ad closed";
        EXPECT_EQ(g.requests("show", "app_open").size(), 0u) << "no app-open over the ad or on its return";
        EXPECT_FALSE(AdConstants::IsAdWasShowing) << "used up by the return from the ad";
        // The extra 20 s outlasts any spacing the ad's close started, so the second return depends
        // only on the flag having been used up.
        g.play(20);
        g.w.setApplicationPaused(true);
        g.w.setApplicationPaused(false);
        EXPECT_EQ(g.requests("show", "app_open").size(), 1u) << "the next real return";
    }
}

// The direct network's app-open ad, queued at a resume, yields to a rewarded
// ad asked for in the same frame; its display failure while another
// full-screen ad is up leaves IsAdWasShowing for that ad's return.
TEST(PlayerTiming, TheDirectAppOpenNeverRunsOverARewardedAdAskedForInTheSameFrame) {
    // The two cases put the rewarded request on either side of the moment when the queued app-open
    // show runs: before it in the first, and after it but before its failure in the second.
    struct Case {
        const char* name;
        nlohmann::json ads;
        bool rewardedFirst;  // the rewarded ad is asked for before the app-open's show runs
    };
    const Case cases[] = {
        {"queued at the resume", nlohmann::json::object(), true},
        {"fails to display while the rewarded ad is up", {{"network", {{"app_open", {{"display_fail", true}}}}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld g(c.ads);
        auto* direct = g.startedWithDirectAppOpen();
        ASSERT_TRUE(direct);
        auto* ctrl = g.ctrl;
        g.play(12);
        int rewards = 0;
        if (c.rewardedFirst) {
            g.w.setApplicationPaused(true);
            g.w.setApplicationPaused(false);  // the direct app-open's show is queued
            // The app-open show is still in the queue here, so it must look for another
            // full-screen ad when it runs, not only when it was queued.
            ctrl->ShowRewardedAd([&] { ++rewards; }, "Rewarded_skip");
        } else {
            direct->ShowAppOpenAd();
            // Waiting for this line places the rewarded request after the app-open show has run.
            // The next assert makes sure its failure is still to come; otherwise the overlap would
            // not be tested.
            ASSERT_TRUE(g.until([&] { return g.count("Showing app open ad.") == 1; }, 1));
            ASSERT_EQ(g.count("App open ad failed to open full screen content"), 0) << "its failure comes later";
            ctrl->ShowRewardedAd([&] { ++rewards; }, "Rewarded_skip");
            ASSERT_EQ(g.requests("show", "rewarded").size(), 1u);
            ASSERT_TRUE(g.until([&] { return g.count("App open ad failed to open full screen content") == 1; }, 2));
            // The flag is shared by both networks. The app-open failure may clear it only when no
            // other full-screen ad has been asked for, or the return from the rewarded ad would
            // count as a real one.
            EXPECT_TRUE(AdConstants::IsAdWasShowing) << "the rewarded ad is still asked for";
        }
        ASSERT_TRUE(g.until([&] { return g.count("Rewarded ad dismissed") == 1; }, 15));
        // Leaves time for an app-open ad that was merely put off to appear, so the zero below
        // covers the period after the close too.
        g.play(3);
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(g.count("App open ad full screen content opened."), 0) << "no app-open over the rewarded ad";
    }
}

}  // namespace ad_layer_test::player_timing

namespace ad_layer_test::close_guard {

using parkour::AdController;
using parkour::AdsIds;
namespace med = engine::sdk::mediation;

// The SDK loses the closing callback of a full-screen ad: the ad holds the
// screen (no other full-screen ad, no app-open) for ten seconds of play after
// the return, then counts as closed: the capping restarts, a rewarded ad pays
// the reward it granted, the next ad loads and shows.
TEST(CloseGuard, AnAdWhoseCloseNeverComesCountsAsClosedAfterTenSecondsOfPlay) {
    for (const std::string format : {"interstitial", "rewarded", "app_open"}) {
        SCOPED_TRACE(format);
        // The fault drops only the closing report: the ad still comes up, leaves the screen and
        // lets the app resume.
        AdWorld g(nlohmann::json{{"faults", {{"lost_hidden", true}}}});
        auto* ctrl = g.started();
        g.play(12);
        int rewards = 0;
        // Kept as one lambda, so the ad with the lost close and the normal one after it are asked
        // for in the same way.
        auto show = [&] {
            if (format == "interstitial") ctrl->ShowInterstitial("Intr_lvl_fail");
            else if (format == "rewarded") ctrl->ShowRewardedAd([&] { ++rewards; }, "Rewarded_skip");
            else ctrl->ShowAppLovinAppOpen("AppOpenOnResume");
        };
        show();
        ASSERT_EQ(g.requests("show", format).size(), 1u);
        // The first wait sees the ad come up, the second sees it gone and the app running again.
        // Without the first, the second could pass before the ad had appeared. The ten seconds are
        // counted from the return.
        ASSERT_TRUE(g.until([&] { return g.sim->adShowing(); }, 1));
        ASSERT_TRUE(g.until([&] { return !g.sim->adShowing() && !g.w.applicationPaused(); }, 1));
        // 9.5 s and then 1 s make 10.5 s, which leaves half a second on either side of the
        // ten-second limit.
        g.play(9.5);
        EXPECT_TRUE(ctrl->FullScreenAdAskedFor()) << "no close yet: the ad still counts as showing";
        EXPECT_EQ(rewards, 0);
        g.play(1);
        EXPECT_FALSE(ctrl->FullScreenAdAskedFor());
        // The log writes the app-open format with a hyphen, while the journal uses an underscore.
        const std::string name = format == "app_open" ? "app-open" : format;
        EXPECT_EQ(g.count("AdController: the " + name + " ad never reported its close; after 10 s of play it counts as closed"), 1);
        EXPECT_EQ(rewards, format == "rewarded" ? 1 : 0) << "the reward it granted, paid once";
        // The ad went up more than ten seconds ago, so a spacing measured from its show would be
        // over. It is still running because it started when the guard counted the ad as closed.
        EXPECT_FALSE(ctrl->IsInterTimeComplete()) << "its close restarted the interstitial capping";

        g.setAds(nlohmann::json::object());
        // The capping restarted by the guard lasts ten seconds, so the second show has to wait it
        // out.
        g.play(12);
        show();
        EXPECT_EQ(g.requests("show", format).size(), 2u) << "the next ad shows";
        ASSERT_TRUE(g.until([&] { return !ctrl->FullScreenAdAskedFor(); }, 3)) << "and closes as usual";
        // A second guard left running would speak up within these twelve seconds. The count of one
        // below shows that a normal close stops it.
        g.play(12);
        EXPECT_EQ(g.count("never reported its close"), 1);
        // One reward for each watched ad: the first paid by the guard, the second by a normal
        // close.
        EXPECT_EQ(rewards, format == "rewarded" ? 2 : 0);
    }
}

// The same for the direct network's app-open ad that loses its closed event:
// a rewarded request is refused while it counts as up, and shows once the
// guard has given up on it.
TEST(CloseGuard, ADirectAppOpenWhoseCloseNeverComesStopsHoldingTheScreen) {
    AdWorld g(nlohmann::json{{"faults", {{"lost_closed", true}}}});
    auto* direct = g.startedWithDirectAppOpen();
    ASSERT_TRUE(direct);
    auto* ctrl = g.ctrl;
    g.play(12);
    direct->ShowAppOpenAd();
    ASSERT_TRUE(g.until([&] { return g.sim->adShowing(); }, 1));
    ASSERT_TRUE(g.until([&] { return !g.sim->adShowing() && !g.w.applicationPaused(); }, 1));
    g.play(9.5);
    EXPECT_TRUE(direct->AppOpenAskedFor());
    int rewards = 0;
    // Both requests raise the same counter, so the final value of 1 also shows that the refused
    // request was not kept and paid later.
    ctrl->ShowRewardedAd([&] { ++rewards; }, "Rewarded_skip");
    EXPECT_EQ(g.requests("show", "rewarded").size(), 0u) << "the app-open ad still counts as up";
    // Brings the total to 10.5 s after the return, past the guard's limit.
    g.play(1);
    EXPECT_FALSE(direct->AppOpenAskedFor());
    EXPECT_EQ(g.count("OrvoAdmob: the app-open ad never reported its close; after 10 s of play it counts as closed"), 1);
    ctrl->ShowRewardedAd([&] { ++rewards; }, "Rewarded_skip");
    ASSERT_TRUE(g.until([&] { return rewards == 1; }, 5));
    g.play(1);
    // Giving up on the ad has to do the work of a close, including the next load; otherwise no
    // app-open ad would be ready at a later return.
    EXPECT_TRUE(direct->IsAppOpenAvailable()) << "its close loaded the next app-open ad";
}

}  // namespace ad_layer_test::close_guard
