// The facade and the direct-network controllers with the mediation
// controller behind them: the ad break before an interstitial, a reward
// granted once through the facade, and the mediation banner standing in for
// the direct banners when they cannot stay up.

#include "ad_layer_world.hpp"
#include "ads/layer/admob_ads.hpp"
#include "ads/layer/ads_manager.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"

namespace ad_layer_test {
namespace {

namespace med = engine::sdk::mediation;
using parkour::AdsIds;
using parkour::AdsManager;

// The fixture makes the facade and its panel but no controller; each test calls started(), and
// from then on the same facade calls reach mediation.
struct FacadeAndController : AdLayerWorld {
    explicit FacadeAndController(const std::string& ads = "{}") : AdLayerWorld(ads) {
        auto* o = w.createObject("AdsManager");
        panel = w.createObject("AdBreakPanel");
        panel->setActive(false);
        o->addComponent<AdsManager>()->adBreakPanel = panel;
    }
    // The frame of the first line of `op` (a request or an event) of an SDK's
    // `format` from journal line `from` on, or -1.
    long long firstFrame(const std::string& kind, const std::string& sdk, const std::string& format,
                         const std::string& op, std::size_t from) const {
        for (const auto& l : adLines(kind, sdk, from))
            if (l.format == format && l.op == op) return l.frame;
        // No frame has a negative number, so -1 can stand for "not found yet", and the tests wait
        // for a result of 0 or more.
        return -1;
    }
    long long bannerRequestFrame(const std::string& op, std::size_t from) const {
        return firstFrame("ad", "mediation", "banner", op, from);
    }
    long long networkEventFrame(const std::string& format, const std::string& event, std::size_t from) const {
        return firstFrame("ad_event", "network", format, event, from);
    }
    engine::GameObject* panel = nullptr;
};

TEST(FacadeWithController, AnInterstitialWithABreakIsAskedForOneAndAHalfSecondsAfterTheOverlay) {
    FacadeAndController g;
    g.started();
    ASSERT_TRUE(g.until([] { return AdsManager::IsInterstitialAvailable(); }, 30));
    // Shows are counted before the call, so the wait below ends on a new request and not on an
    // earlier one.
    const std::size_t shows = g.requests("show", "interstitial").size();
    const double asked = g.rt();
    AdsManager::ShowInterstitilAd("Intr_lvl_fail", true);
    EXPECT_TRUE(g.panel->activeSelf());
    g.play(1.45);
    EXPECT_TRUE(g.panel->activeSelf());
    EXPECT_EQ(g.requests("show", "interstitial").size(), shows) << "no ad during the break";
    ASSERT_TRUE(g.until([&] { return g.requests("show", "interstitial").size() > shows; }, 1));
    EXPECT_FALSE(g.panel->activeSelf());
    const auto show = g.requests("show", "interstitial").back();
    EXPECT_EQ(show["placement"], "Intr_lvl_fail");
    // The small tolerance absorbs rounding in the summed frame times. Asked at 3.0 s, for example,
    // the show may not come before 4.5 s.
    EXPECT_GE(show["rt"].get<double>() - asked, 1.5 - 1e-9);
}

TEST(FacadeWithController, ARewardThroughTheFacadeIsGrantedOnceWhenTheAdCloses) {
    FacadeAndController g;
    g.started();
    g.play(2.5);  // past the rewarded spacing after initialisation
    // The SDK's readiness and the facade's answer are checked separately, so a failure tells
    // whether the ad was not loaded or the ad layer held it back.
    ASSERT_TRUE(g.loaded(med::AdFormat::Rewarded, AdsIds::RewardedAdUnitId()));
    ASSERT_TRUE(AdsManager::IsRewardedAvailable());
    int rewards = 0;
    AdsManager::ShowRewardedAd("Rwd_skip_checkpoint", [&] { ++rewards; });
    EXPECT_EQ(rewards, 0) << "not before the ad";
    ASSERT_TRUE(g.until([&] { return g.sawEvent("mediation", "rewarded", "hidden"); }, 30));
    // The second after the hidden event gives the reward time to arrive and would also expose it
    // being granted twice.
    g.play(1);
    EXPECT_EQ(rewards, 1);
}

TEST(FacadeWithController, TheMediationBannerStandsInWhileTheDirectBannerFailsAndStepsAsideWhenItLoads) {
    FacadeAndController g(R"({"network": {"banner": {"fill": false}}})");
    g.started();
    auto* direct = g.w.createObject("OrvoAdmob")->addComponent<parkour::OrvoAdmob>();
    direct->bannerId = "direct-banner";
    const std::size_t from = g.journal.size();
    direct->Init();
    ASSERT_TRUE(g.until([&] { return g.networkEventFrame("banner", "load_failed:NoFill", from) >= 0; }, 5));
    // One more step completes the frame of the failure. The wait above has already proved that the
    // event exists, so the comparison cannot pass with -1 on both sides.
    g.step();
    EXPECT_EQ(g.bannerRequestFrame("show", from), g.networkEventFrame("banner", "load_failed:NoFill", from))
        << "shown at once, in the frame of the failure";

    g.setAds(R"({"network": {"banner": {"fill": true}}})");
    // Marked anew after the profile changes. The test asks for no further load, so the banner has
    // to be tried again without its help within the 10 s allowed.
    const std::size_t later = g.journal.size();
    ASSERT_TRUE(g.until([&] { return g.networkEventFrame("banner", "loaded", later) >= 0; }, 10));
    g.step();
    EXPECT_EQ(g.bannerRequestFrame("hide", later), g.networkEventFrame("banner", "loaded", later));
}

TEST(FacadeWithController, ACollapsibleBannerThatIsNotCollapsibleGivesWayToTheMediationBanner) {
    FacadeAndController g(R"({"network": {"banner": {"collapsible": false}}})");
    g.started();
    auto* banner = g.w.createObject("CollapsibleBanner")->addComponent<parkour::AdmobAds>();
    banner->testAdUnitId = "public-test-banner";
    // The step runs the component's start, which picks the unit id set just above; LoadAd before
    // it would have no unit chosen.
    g.step();
    const std::size_t from = g.journal.size();
    banner->LoadAd();
    // For the network this load is a success; it is the banner's not being collapsible that makes
    // the component drop the view and bring up the mediation banner in that same frame.
    ASSERT_TRUE(g.until([&] { return g.networkEventFrame("collapsible_banner", "loaded", from) >= 0; }, 5));
    g.step();
    EXPECT_EQ(banner->_bannerView, nullptr);
    EXPECT_EQ(g.bannerRequestFrame("show", from), g.networkEventFrame("collapsible_banner", "loaded", from));
}

}  // namespace
}  // namespace ad_layer_test
