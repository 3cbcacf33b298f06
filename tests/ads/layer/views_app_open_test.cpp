// Banner and MREC views (empty identifiers, the computed MREC position, the
// MREC around an app-open ad) and the app-open ad's resume suppression.
#include "ad_layer_world.hpp"
#include "ad_world.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "ads/layer/register_direct_ads.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/platform/device.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"

namespace ad_layer_test {
namespace {

namespace med = engine::sdk::mediation;
using parkour::AdConstants;
using parkour::AdController;
using parkour::AdsIds;
using parkour::AdType;
using parkour::BannerAdTypes;

// An empty identifier turns its view off: the show and hide calls below must produce no SDK
// request, yet the MREC placement passed in is still stored, so ShowBannerAd records it whether or
// not a view exists.
TEST(Views, EmptyIdentifiersCreateNoViewAndTheMrecStillRemembersItsPlacement) {
    nlohmann::json ids = kIds;
    ids["BannerAdUnitId"] = "";
    ids["MRECBannerAdUnitId"] = "";
    AdWorld g(nlohmann::json::object(), ids);
    auto* ctrl = g.started();
    ctrl->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_pause");
    ctrl->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
    ctrl->HideBannerAd(BannerAdTypes::NATIVE);
    g.play(1);
    // Asked without a format, so this covers create requests of every kind, not just the two view
    // formats checked in the loop.
    EXPECT_TRUE(g.requests("create").empty());
    for (const char* op : {"show", "hide", "load"}) {
        EXPECT_TRUE(g.requests(op, "banner").empty()) << op;
        EXPECT_TRUE(g.requests(op, "mrec").empty()) << op;
    }
    EXPECT_EQ(ctrl->mrecPlacement, "Mrec_pause");
    EXPECT_FALSE(ctrl->IsBannerAdAvailable());
    EXPECT_FALSE(ctrl->IsMRecBannerAdAvailable());
}

TEST(Views, TheComputedMrecPositionKeepsClearOfTheBanner) {
    struct Case {
        const char* name;
        AdController::CustomMrecPos edge;
        // True puts the MREC 1.3 banner heights from the edge, false a fixed 70. With no banner
        // laid out a height of 60 counts, giving 1.3 × 60 = 78; a 100 px banner gives 1.3 × 100 =
        // 130.
        bool useBannerHeight;
        // The fixed-offset row at the top sets this to true on purpose: a banner on screen must
        // not move an MREC whose offset ignores banner height.
        bool bannerShown;
        float y;
    };
    // A 1080 × 1920 safe area at density 2 (320 dpi): x = (1080 − 600) / 2 / 2 = 120;
    // bottom y = (1920 − 500) / 2 = 710 minus the offset.
    const Case cases[] = {
        {"bottom, no banner laid out, 1.3 banner heights", AdController::CustomMrecPos::Bottom, true, false, 710 - 78},
        {"bottom, fixed offset", AdController::CustomMrecPos::Bottom, false, false, 710 - 70},
        {"top, no banner, 1.3 banner heights", AdController::CustomMrecPos::Top, true, false, 78},
        {"top, fixed offset", AdController::CustomMrecPos::Top, false, true, 70},
        {"top, a 100 px banner on screen", AdController::CustomMrecPos::Top, true, true, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld g;
        // The screen has to be in place before the controller starts, because the MREC is created
        // during initialisation with a position worked out from the density and safe area of that
        // moment.
        ASSERT_TRUE(g.w.device().apply({{"density", 320}, {"screen", {1080, 1920}}, {"safe_area", {0, 0, 1080, 1920}}},
                                       "test"));
        // These fields are set through the start callback for the same reason: the create request
        // sent at initialisation already has to carry the custom position.
        auto* ctrl = g.started([&](AdController& a) {
            a.customMrecPosition = true;
            a.MrecPosition = c.edge;
            a.useBannerHeightForMrecOffset = c.useBannerHeight;
        });
        if (c.bannerShown) {
            ctrl->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
            g.play(0.5);
        }
        const glm::vec2 at = ctrl->CustomMrecPosition();
        EXPECT_FLOAT_EQ(at.x, 120);
        EXPECT_NEAR(at.y, c.y, 1e-3);
        const auto created = g.requests("create", "mrec");
        ASSERT_EQ(created.size(), 1u);
        // Created at initialisation, before any banner was laid out.
        const std::string pos = created[0]["value"].get<std::string>();
        // The journal holds the position as the text "x,y"; x does not depend on the banner, so it
        // can be compared in every row.
        EXPECT_FLOAT_EQ(std::stof(pos.substr(0, pos.find(','))), 120);
        // With a banner shown later, the y recorded at creation may differ from the one computed
        // now: in the last row the view was created at 78, while the call above returns 130.
        if (!c.bannerShown) {
            EXPECT_NEAR(std::stof(pos.substr(pos.find(',') + 1)), c.y, 1e-3);
        }
    }
}

// The MREC on screen is hidden for the app-open ad and shown again once the ad closes, under its
// old placement. A HideBannerAd call made while the ad is up cancels that return.
TEST(AppOpen, TheMrecComesBackAfterAnAppOpenAdUnlessAScreenHidItMeanwhile) {
    for (const bool hiddenMeanwhile : {false, true}) {
        SCOPED_TRACE(hiddenMeanwhile ? "hidden while the ad was up" : "left alone");
        AdWorld g(nlohmann::json{{"mediation", {{"app_open", {{"show_seconds", 5}}}}}});
        auto* ctrl = g.started();
        ctrl->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_pause");
        ASSERT_TRUE(g.loaded(med::AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()));
        ctrl->ShowAppLovinAppOpen("AppOpenOnResume");
        // Checked before any time is played, so the hide has to be sent inside ShowAppLovinAppOpen
        // itself and not when the ad reports that it opened.
        EXPECT_EQ(g.requests("hide", "mrec").size(), 1u) << "the MREC steps aside";
        // The simulated ad pauses the application while it is up, so waiting for the pause makes
        // sure that the hide below falls between opening and closing.
        ASSERT_TRUE(g.until([&] { return g.w.applicationPaused(); }));
        if (hiddenMeanwhile) ctrl->HideBannerAd(BannerAdTypes::NATIVE);
        ASSERT_TRUE(g.until([&] { return g.count("Closed App Open Ads") == 1; }));
        const auto shows = g.requests("show", "mrec");
        // One show comes from the ShowBannerAd call at the start; the second is the one sent after
        // the ad has closed.
        ASSERT_EQ(shows.size(), hiddenMeanwhile ? 1u : 2u);
        EXPECT_EQ(shows.back()["placement"], "Mrec_pause");
        EXPECT_EQ(AdController::showMrecAfterAppOpen, !hiddenMeanwhile);
    }
}

// A full-screen ad pauses and resumes the application just like a trip to the background.
// IsAdWasShowing tells the two apart: it is set when an ad is shown, and the resume that follows
// uses it up.
TEST(AppOpen, ReturningFromAnyFullScreenAdBringsNoAppOpenAd) {
    for (const char* format : {"interstitial", "rewarded", "app_open"}) {
        SCOPED_TRACE(format);
        AdWorld g;
        auto* ctrl = g.started();
        // The app-open ad is ready in every round, so a missing show request proves that the
        // resume was suppressed and not that there was nothing to show.
        ASSERT_TRUE(g.loaded(med::AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()));
        ASSERT_TRUE(g.loaded(med::AdFormat::Interstitial, AdsIds::InterstitialAdUnitId()));
        ASSERT_TRUE(g.loaded(med::AdFormat::Rewarded, AdsIds::RewardedAdUnitId()));
        g.play(2.5);  // past the spacing after initialisation (1 s interstitial, 2 s rewarded)
        const std::string f = format;
        if (f == "interstitial") ctrl->ShowAd(AdType::INTERSTITIAL, "Intr_lvl_fail", nullptr);
        else if (f == "rewarded") ctrl->ShowAd(AdType::REWARDED, "Rewarded_skip", [] {});
        else ctrl->ShowAppLovinAppOpen("AppOpenOnResume");
        EXPECT_TRUE(AdConstants::IsAdWasShowing);
        ASSERT_TRUE(g.until([&] { return g.w.applicationPaused(); }));
        ASSERT_TRUE(g.until([&] { return !g.w.applicationPaused(); }));
        g.play(0.5);
        // The resume handler did run, once, and found the flag set. It then cleared it; a flag
        // left true would also swallow the next real return from the background.
        EXPECT_EQ(g.count("=============> Calling App Open Ads <==============="), 1);
        EXPECT_EQ(g.count("Is AD Was Showin: True"), 1);
        EXPECT_FALSE(AdConstants::IsAdWasShowing);
        // In the app_open round the one request is the ad shown by the test itself; a second would
        // mean that its own closing had triggered another.
        EXPECT_EQ(g.requests("show", "app_open").size(), f == "app_open" ? 1u : 0u);
        EXPECT_EQ(g.count("Load App Open Ad"), 0);
    }
}

TEST(AppOpen, ABackgroundWithoutAnAdBringsTheAppOpenAdAndItsLoadFailuresNeverResetTheCounter) {
    AdWorld g(nlohmann::json{{"mediation", {{"app_open", {{"fill", false}}}}}});
    auto* ctrl = g.started();
    g.play(20);
    // Four loads have failed within the 20 seconds. The later success leaves the count at 4, so
    // code that derives anything from this counter must not expect a load to set it back to zero.
    EXPECT_EQ(ctrl->appOpenRetryAttempt, 4);
    g.setAds(nlohmann::json::object());
    g.play(40);
    ASSERT_TRUE(g.w.adSdks().mediation->isAdReady(med::AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()));
    EXPECT_EQ(ctrl->appOpenRetryAttempt, 4);
    // The pause is set directly, with no ad behind it, so the handler logs False and goes on to
    // show the loaded ad.
    g.w.setApplicationPaused(true);
    g.w.setApplicationPaused(false);
    EXPECT_EQ(g.count("Is AD Was Showin: False"), 1);
    const auto shows = g.requests("show", "app_open");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["placement"], "AppOpenOnResume");
}

TEST(AppOpen, OneLoadAtATimeWhateverTheResumesAndRetries) {
    // Slow loads that never fill: every return finds no ad and asks for one,
    // every failure schedules a retry.
    AdWorld g(nlohmann::json{{"mediation", {{"app_open", {{"fill", false}, {"load_seconds", 3}}}}}});
    g.started();
    // Returns come every 2.5 s while a load takes 3 s, so returns fall inside loads that are still
    // running.
    for (int i = 0; i < 8; ++i) {
        g.play(2.5);
        g.w.setApplicationPaused(true);
        g.w.setApplicationPaused(false);
    }
    g.play(200);
    // One message for each of the eight returns; the retries do not log it, which is why the loads
    // themselves are counted from the journal.
    EXPECT_EQ(g.count("Load App Open Ad"), 8);
    bool loading = false;
    int loads = 0;
    for (const auto& l : g.journal) {
        // The presence check comes first because reading a missing key through a const
        // nlohmann::json is undefined behaviour, and journal lines of other kinds may have no
        // format.
        if (!l.contains("format") || l["format"] != "app_open" || l["sdk"] != "mediation") continue;
        // Lines of kind "ad" are requests and "ad_event" lines are answers; a load may be sent
        // only after the previous one was answered with loaded or load_failed.
        if (l["kind"] == "ad" && l["op"] == "load") {
            EXPECT_FALSE(loading) << "a second app-open load at rt " << l["rt"] << " with one on its way";
            loading = true;
            ++loads;
        }
        if (l["kind"] == "ad_event" && (l["event"] == "loaded" || l["event"] == "load_failed")) loading = false;
    }
    // More loads than returns shows that retries really took part; without them the overlap check
    // would have covered half of the problem.
    EXPECT_GT(loads, 8);
}

// A return from the background before the SDK reports ready asks for an
// app-open ad that cannot load yet: no load mark may outlive it, so the SDK's
// ready still sets app-open ads up, and later returns get theirs.
TEST(AppOpen, AReturnBeforeTheSdkIsReadyLeavesNoLoadMarkBehind) {
    AdWorld g(nlohmann::json{{"mediation", {{"init_seconds", 2}}}});
    auto* ctrl = g.create();
    // Only 0.5 s of the 2 s initialisation is played, so the return below arrives while the SDK is
    // still starting.
    ctrl->StartAdController();
    g.play(0.5);
    g.w.setApplicationPaused(true);
    g.w.setApplicationPaused(false);
    EXPECT_FALSE(ctrl->isAppOpenAdisbeingLoaded);
    ASSERT_TRUE(g.until([&] { return ctrl->isSdkInitialized; }));
    ASSERT_TRUE(g.loaded(med::AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()));
    EXPECT_FALSE(ctrl->isAppOpenAdisbeingLoaded);
    g.play(15);
    g.w.setApplicationPaused(true);
    g.w.setApplicationPaused(false);
    EXPECT_EQ(g.requests("show", "app_open").size(), 1u) << "the return after start-up shows its app-open ad";
}

// The direct network's app-open ad moves the MREC aside too; when it fails to
// display, the MREC the screen still wants comes back, as on the mediation path.
TEST(AppOpen, ADirectNetworkAppOpenThatFailsToDisplayBringsTheMrecBack) {
    // The world that takes its objects down before its journal: the direct network journals its banner's end.
    AdLayerWorld g(R"({"network": {"app_open": {"display_fail": true}}})");
    auto* direct = g.startedWithDirectAppOpen();
    ASSERT_TRUE(direct);
    auto* ctrl = g.ctrl;
    ctrl->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_pause");
    // Taken as a baseline, so the check at the end counts just the show that follows the failed
    // ad.
    const std::size_t shows = g.requests("show", "mrec").size();
    ctrl->ShowAppLovinAppOpen("AppOpenOnResume");
    ASSERT_TRUE(g.until([&] { return g.count("App open ad failed to open full screen content") == 1; }, 2));
    // The MREC is hidden when the ad is requested, before it is known whether it can be displayed,
    // so the failure path has to undo the hide itself.
    EXPECT_EQ(g.requests("hide", "mrec").size(), 1u) << "the MREC stepped aside";
    ASSERT_EQ(g.requests("show", "mrec").size(), shows + 1);
    EXPECT_EQ(g.requests("show", "mrec").back()["placement"], "Mrec_pause");
}

}  // namespace
}  // namespace ad_layer_test
