// The simulated direct ad-network SDK and native-ad holder through their
// ports: initialisation, banner loads with errors and response information,
// collapsible banners, app-open ads on screen, destroyed views, impressions.

#include "ad_sim_fixture.hpp"
#include "engine/sdk/ad_network/ad_network_sdk.hpp"

namespace ads_test {
namespace {

namespace net = engine::sdk::ad_network;

struct BannerLog {
    std::vector<std::string> got;
    engine::sdk::Subscription sub;
    void attach(net::BannerView& v) {
        net::BannerCallbacks cb;
        cb.onLoaded = [this] { got.push_back("loaded"); };
        cb.onLoadFailed = [this](const net::AdError& e) { got.push_back("load_failed:" + std::to_string(e.code)); };
        cb.onPaid = [this](const net::AdValue& v) { got.push_back("paid:" + std::to_string(v.valueMicros)); };
        cb.onImpression = [this] { got.push_back("impression"); };
        cb.onFullScreenOpened = [this] { got.push_back("opened"); };
        cb.onFullScreenClosed = [this] { got.push_back("closed"); };
        sub = v.subscribe(cb);
    }
};

class NetworkTest : public AdSimTest {
protected:
    net::AdNetworkSdk& network() { return *world.adSdks().network; }
};

TEST_F(NetworkTest, InitialisesAfterItsLatencyAndCompletesEveryWaiter) {
    start(R"({"network": {"init_seconds": 0.5}})");
    int done = 0;
    network().initialize([&](const net::InitializationStatus& s) { done += s.adapters.empty() ? 0 : 1; });
    network().initialize([&](const net::InitializationStatus&) { ++done; });
    run(0.4);
    EXPECT_EQ(done, 0);
    run(0.2);
    EXPECT_EQ(done, 2);
}

TEST_F(NetworkTest, BannerLoadsOrFailsWithCodeDomainMessageAndResponse) {
    start(R"({"network": {"banner": {"revenue": 0.002}}})");
    auto view = network().createBannerView("ban", net::AdSize::banner(), net::AdPosition::Bottom);
    BannerLog log;
    log.attach(*view);
    view->loadAd({});
    step();
    EXPECT_EQ(log.got, (std::vector<std::string>{"loaded", "impression", "paid:2000"}));
    ASSERT_TRUE(view->responseInfo().has_value());
    EXPECT_FALSE(view->responseInfo()->mediationAdapterClassName.empty());
    EXPECT_FLOAT_EQ(view->heightInPixels(), std::round(50 * world.device().dpi() / 160.0f));

    sim->setProfile(
        sim::ads::readAdSimProfile(nlohmann::json::parse(R"({"network": {"banner": {"fill": false}}})"), "t").value());
    net::AdError error;
    auto failing = network().createBannerView("ban", net::AdSize::banner(), net::AdPosition::Bottom);
    net::BannerCallbacks cb;
    cb.onLoadFailed = [&](const net::AdError& e) { error = e; };
    auto sub = failing->subscribe(cb);
    failing->loadAd({});
    step();
    EXPECT_EQ(error.code, 3);
    EXPECT_FALSE(error.domain.empty());
    EXPECT_EQ(error.message, "NoFill");
    ASSERT_TRUE(error.responseInfo.has_value()) << "a no-fill is an ad server's answer";
    EXPECT_EQ(adEvents().back(), "network/banner/load_failed:NoFill");
}

TEST_F(NetworkTest, CollapsibleBannerOpensExpandedAndClosesAfterItsShowTime) {
    start(R"({"network": {"banner": {"collapsible": true, "show_seconds": 3}}})");
    auto view = network().createBannerView("ban", net::AdSize::banner(), net::AdPosition::Bottom);
    BannerLog log;
    log.attach(*view);
    view->loadAd(net::AdRequest{{{"collapsible", "bottom"}}});
    step();
    EXPECT_TRUE(view->isCollapsible());
    EXPECT_EQ(log.got.back(), "opened");
    run(3);
    EXPECT_EQ(log.got.back(), "closed");
    EXPECT_EQ(adEvents().back(), "network/collapsible_banner/closed");

    // The same profile without the request extra: a plain banner.
    auto plain = network().createBannerView("ban2", net::AdSize::banner(), net::AdPosition::Bottom);
    plain->loadAd({});
    step();
    EXPECT_FALSE(plain->isCollapsible());
}

TEST_F(NetworkTest, DestroyedViewDropsItsCallbacksUnlessTheFaultSaysOtherwise) {
    for (bool fault : {false, true}) {
        SCOPED_TRACE(fault);
        sim.reset();
        start(std::string(R"({"network": {"banner": {"load_seconds": 1}}, "faults": {"callback_after_destroy": )") +
              (fault ? "true" : "false") + "}}");
        auto view = network().createBannerView("ban", net::AdSize::banner(), net::AdPosition::Bottom);
        BannerLog log;
        log.attach(*view);
        view->loadAd({});
        view->destroy();
        run(2);
        EXPECT_EQ(log.got.empty(), !fault);
    }
}

TEST_F(NetworkTest, AppOpenAdShowsOnScreenAndCannotShowTwice) {
    start(R"({"network": {"app_open": {"load_seconds": 0.5, "show_seconds": 4}}})");
    std::shared_ptr<net::AppOpenAd> ad;
    network().loadAppOpenAd("open", {}, [&](std::shared_ptr<net::AppOpenAd> a, const net::AdError* e) {
        EXPECT_EQ(e, nullptr);
        ad = std::move(a);
    });
    run(0.5);
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->canShowAd());
    std::vector<std::string> got;
    net::AppOpenCallbacks cb;
    cb.onOpened = [&] { got.push_back("opened"); };
    cb.onClosed = [&] { got.push_back("closed"); };
    cb.onFailedToOpen = [&](const net::AdError&) { got.push_back("failed_to_open"); };
    auto sub = ad->subscribe(cb);
    ad->show();
    step();
    EXPECT_TRUE(sim->adShowing());
    EXPECT_EQ(pauses, std::vector<bool>{true});
    run(4);
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(ad->canShowAd());
    ad->show();
    step();
    EXPECT_EQ(got.back(), "failed_to_open");
}

// A run that ends while the app-open ad is up: the ad on screen must not keep
// the simulation (and the game's listeners in it) alive once both sides let
// go. The listener's sentinel outlives it only if something still holds the
// ad's state; AddressSanitizer's leak check sees the same from the outside.
TEST_F(NetworkTest, EndingWhileAnAppOpenAdIsUpLeavesNothingBehind) {
    start(R"({"network": {"app_open": {"show_seconds": 600}}})");
    std::shared_ptr<net::AppOpenAd> ad;
    network().loadAppOpenAd("open", {}, [&](std::shared_ptr<net::AppOpenAd> a, const net::AdError*) { ad = std::move(a); });
    step();
    ASSERT_TRUE(ad);
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    net::AppOpenCallbacks cb;
    cb.onClosed = [sentinel] {};
    engine::sdk::Subscription sub = ad->subscribe(cb);
    sentinel.reset();
    cb = {};
    ad->show();
    run(1);
    ASSERT_TRUE(sim->adShowing());

    sim.reset();
    ad.reset();
    EXPECT_TRUE(watch.expired()) << "the ad on screen still holds the simulation";
    // The world goes on without the simulation: its return delivers nothing.
    world.setApplicationPaused(false);
    step();
}

TEST_F(NetworkTest, AppOpenLoadFailureReportsTheError) {
    start(R"({"network": {"app_open": {"fill": false, "error": "NetworkError"}}})");
    int code = -1;
    network().loadAppOpenAd("open", {}, [&](std::shared_ptr<net::AppOpenAd> a, const net::AdError* e) {
        EXPECT_FALSE(a);
        ASSERT_NE(e, nullptr);
        code = e->code;
    });
    step();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(adEvents().back(), "network/app_open/load_failed:NetworkError");
}

TEST_F(NetworkTest, NativeHolderReportsImpressionsUntilReArmed) {
    start();
    auto holder = world.adSdks().native->createHolder("native-unit");
    int impressions = 0;
    const engine::sdk::native_ads::NativeAdHolder* sender = nullptr;
    auto sub = holder->onAdImpression(
        [&](const engine::sdk::native_ads::NativeAdHolder& s, const engine::sdk::native_ads::AdImpressionEventArgs&) {
            ++impressions;
            sender = &s;
        });
    holder->triggerEntered();
    holder->triggerEntered();  // disarmed after the first fetch
    step();
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(sender, holder.get());
    holder->resetTriggerByColliderAdFetchCondition();
    holder->triggerEntered();
    holder.reset();  // the holder's object is destroyed with the impression on its way
    step();
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(journal.back()["kind"], "ad");
}

// A banner asked to show is on screen only once it holds an ad: while the
// direct banner keeps failing, only the mediation banner standing in for it
// is seen, in the window and in the ads dump alike.
TEST_F(NetworkTest, AShownBannerWithoutAnAdIsNotOnScreen) {
    start(R"({"network": {"banner": {"fill": false}}})");
    auto view = network().createBannerView("ban", net::AdSize::banner(), net::AdPosition::Bottom);
    view->loadAd({});
    view->show();
    step();
    auto banners = sim->dump()["network"]["banner"];
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FALSE(banners[0]["visible"]);
    EXPECT_TRUE(banners[0]["shown"]);
    EXPECT_TRUE(sim->viewsOnScreen().empty());
    sim->setProfile(sim::ads::readAdSimProfile(nlohmann::json::object(), "t").value());
    view->loadAd({});
    step();
    EXPECT_TRUE(sim->dump()["network"]["banner"][0]["visible"]);
    EXPECT_EQ(sim->viewsOnScreen().size(), 1u);
}

}  // namespace
}  // namespace ads_test
