// The collapsible banner on the simulated network: what becomes of a loaded,
// a not-collapsible, a failed and a closed banner, the first-time gate and
// the focus delay behind a full-screen ad.

#include "ad_layer_world.hpp"
#include "ads/policy/ad_constants.hpp"
#include "ads/layer/admob_ads.hpp"
#include "engine/core/game_object.hpp"

namespace ad_layer_test {
namespace {

using parkour::AdmobAds;

// The unit ids are filled in before the one step, because that frame runs the component's start
// and start picks the unit. A test that changes testAds or an id afterwards has to call start()
// again for the change to count.
struct CollapsibleWorld : AdLayerWorld {
    explicit CollapsibleWorld(const std::string& ads = "{}") : AdLayerWorld(ads) {
        banner = w.createObject("CollapsibleBanner")->addComponent<AdmobAds>();
        banner->testAdUnitId = "public-test-banner";
        banner->adUnitId = "live-banner";
        step();  // start: the unit is chosen, the SDK initialised
    }
    // Requests only: load and destroy appear here, while the SDK's answers are journaled as
    // "ad_event" and stay out of the list.
    std::vector<std::string> bannerOps() const { return ops(adLines("ad", "network"), "collapsible_banner"); }
    AdmobAds* banner = nullptr;
};

TEST(AdmobAds, EachOutcomeOfALoadLeavesTheBannerUpOrGone) {
    struct Case {
        const char* name;
        const char* ads;
        double wait;
        bool showing;
        bool viewKept;
        const char* logged;
    };
    // Each wait is set against the profile: 1 s is well inside a 30 s show, so the first banner is
    // still up, while 4 s leaves room for the load and a whole 2 s show. A failed load is the odd
    // row: nothing is showing, yet the view object is kept.
    const Case cases[] = {
        {"collapsible", R"({"network": {"banner": {"collapsible": true, "show_seconds": 30}}})", 1, true, true,
         "Banner is collapsible."},
        {"not collapsible", R"({"network": {"banner": {"collapsible": false}}})", 1, false, false,
         "Banner is not collapsible."},
        {"failed", R"({"network": {"banner": {"fill": false}}})", 1, false, true,
         "Banner view failed to load an ad with error : "},
        {"expanded, then closed", R"({"network": {"banner": {"collapsible": true, "show_seconds": 2}}})", 4, false,
         false, "Banner view full screen content closed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollapsibleWorld g(c.ads);
        g.banner->LoadAd();
        g.play(c.wait);
        EXPECT_EQ(AdmobAds::isBannerShowing, c.showing);
        EXPECT_EQ(g.banner->_bannerView != nullptr, c.viewKept);
        EXPECT_TRUE(g.logged(c.logged));
        // The log line has to agree with the view pointer in both directions: written when the
        // view is gone, absent when it is kept.
        EXPECT_EQ(g.logged("Destroying banner view."), !c.viewKept);
        if (!c.viewKept) {
            EXPECT_EQ(g.bannerOps().back(), "destroy");
        }
    }
}

TEST(AdmobAds, UsesTheTestUnitUnlessToldOtherwiseAndAsksForABottomCollapsible) {
    for (bool test : {true, false}) {
        CollapsibleWorld g;
        g.banner->testAds = test;
        // The fixture's step has already run start with the default testAds, so start runs again
        // to choose the unit anew from the flag just set.
        g.banner->start();
        g.banner->LoadAd();
        EXPECT_EQ(g.banner->_adUnitId, test ? "public-test-banner" : "live-banner");
        engine::ojson load;
        // Each match overwrites the one before, so the last ad request is what remains. It must be
        // the load itself, with the collapsible setting carried on the same line instead of in a
        // request of its own.
        for (const auto& l : g.journal)
            if (l["kind"] == "ad") load = l;
        EXPECT_EQ(load["op"], "load");
        EXPECT_EQ(load["key"], "collapsible");
        EXPECT_EQ(load["value"], "bottom");
    }
}

// An unset unit id (test or live, whichever is in use) never reaches the SDK,
// and the standard banner is not taken down for a banner that cannot come.
TEST(AdmobAds, AnEmptyUnitIdAsksNothingOfTheSdk) {
    for (bool test : {true, false}) {
        SCOPED_TRACE(test ? "test unit" : "live unit");
        // Only the id about to be used is emptied and the other keeps its value, so falling back
        // to the other unit would show up as a request.
        CollapsibleWorld g;
        (test ? g.banner->testAdUnitId : g.banner->adUnitId) = "";
        g.banner->testAds = test;
        g.banner->start();
        g.banner->LoadAd();
        g.play(1);
        EXPECT_TRUE(g.bannerOps().empty());
        EXPECT_EQ(g.banner->_bannerView, nullptr);
        EXPECT_TRUE(g.logged("the collapsible banner stays off"));
        // The search covers every SDK's requests, because the standard banner belongs to a
        // different SDK than the collapsible one. The kind is tested first, so op is read on ad
        // lines alone.
        for (const auto& l : g.journal) EXPECT_FALSE(l["kind"] == "ad" && l["op"] == "hide") << l.dump();
    }
}

TEST(AdmobAds, RequestBannerWaitsForItsFirstTimeGate) {
    CollapsibleWorld g;
    g.banner->RequestBanner();
    g.play(0.5);
    EXPECT_TRUE(g.bannerOps().empty());
    EXPECT_TRUE(g.adLines("ad", "network").size() == 1u) << "only the initialisation";

    // The gate is a static, so it outlives the component; the world resets statics when it is
    // built and when it goes, which keeps this value out of the next test.
    AdmobAds::isBannerCalledFirstTime = true;
    g.banner->RequestBanner();
    EXPECT_TRUE(g.logged("Test_RequestAdmobCall"));
    // No frame is stepped after the call, so the load has to be requested inside RequestBanner
    // itself.
    EXPECT_EQ(g.bannerOps(), (std::vector<std::string>{"load"}));
}

TEST(AdmobAds, FocusDelayDoesNothingBehindAFullScreenAdAndAsksOneFrameLaterOtherwise) {
    for (bool adWasShowing : {true, false}) {
        SCOPED_TRACE(adWasShowing);
        CollapsibleWorld g;
        // With the first-time gate open, IsAdWasShowing is the only thing that differs between the
        // two passes, so a missing request can be put down to it.
        AdmobAds::isBannerCalledFirstTime = true;
        parkour::AdConstants::IsAdWasShowing = adWasShowing;
        // The routine is started by hand, and the check below comes before any step, so it sees
        // only what ran up to the routine's first wait.
        g.banner->startRoutine(g.banner->FocusDelay());
        EXPECT_FALSE(g.logged("Calling collapsible Banner")) << "never within the call";
        g.play(0.5);
        EXPECT_EQ(g.logged("=============> Calling collapsible Banner <==============="), !adWasShowing);
        EXPECT_EQ(g.bannerOps().empty(), adWasShowing);
        EXPECT_EQ(parkour::AdConstants::IsAdWasShowing, adWasShowing) << "the flag is the app-open's to clear";
    }
}

}  // namespace
}  // namespace ad_layer_test
