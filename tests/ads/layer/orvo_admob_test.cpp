// The direct ad-network controller on the simulated SDK: its request queue
// (order, one action per tick, failures, posts from other threads), banner
// sizes and the custom-height rule, the banner's reload after a failure, the
// app-open retries, the hand-off to attribution and the banner's end with
// the controller.

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "ad_layer_world.hpp"
#include "ads/policy/ad_constants.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "analytics/tenjin_sdk_initializer.hpp"
#include "engine/android/java_runtime.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/device.hpp"
#include "sim/android/sim_android.hpp"

namespace ad_layer_test {
namespace {

using parkour::BannerType;
using parkour::OrvoAdmob;

struct AdmobWorld : AdLayerWorld {
    AdmobWorld() = default;
    explicit AdmobWorld(const std::string& ads) : AdLayerWorld(ads) {}

    // Only creates and configures the controller. Init() is left to the caller, so a test can
    // still change fields such as the banner height or the tick delay before they are used.
    OrvoAdmob* make(BannerType size = BannerType::SimpleBanner) {
        auto* o = w.createObject("OrvoAdmob");
        auto* a = o->addComponent<OrvoAdmob>();
        a->bannerId = "direct-banner";
        a->appOpenID = "direct-app-open";
        a->bannerSize = size;
        return a;
    }
    // Initialised, its banner loaded (the flags' defaults: banner on, app-open off).
    OrvoAdmob* started(BannerType size = BannerType::SimpleBanner) {
        OrvoAdmob* a = make(size);
        a->Init();
        // An EXPECT, because ASSERT needs a function that returns void and this one returns the
        // controller.
        EXPECT_TRUE(until([&] { return sawEvent("network", "banner", "loaded"); }, 2));
        return a;
    }
    std::vector<std::string> logsFrom(std::size_t from, std::string_view containing) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < logs.size(); ++i)
            if (logs[i].find(containing) != std::string::npos) out.push_back(logs[i]);
        return out;
    }
};

TEST(OrvoAdmobQueue, RequestsPostedInOneFrameReachTheSdkInOrderOnePerTick) {
    AdmobWorld g;
    OrvoAdmob* a = g.started();
    // Starting from an idle queue keeps leftover start-up work from taking ticks between the three
    // requests.
    g.play(0.2);  // the queue is idle
    const std::size_t from = g.journal.size();
    a->ShowBanner();
    a->ShowBanner();
    a->HideBanner();
    g.play(0.5);
    auto lines = g.adLines("ad", "network", from);
    // The repeated show is expected twice: the queue passes on every request and does not merge
    // equal ones.
    ASSERT_EQ(g.ops(lines, "banner"), (std::vector<std::string>{"show", "show", "hide"}));
    // A tick is 0.05 s of real time: three frames at 60 fps.
    EXPECT_EQ(lines[1].frame - lines[0].frame, 3);
    EXPECT_EQ(lines[2].frame - lines[1].frame, 3);
}

TEST(OrvoAdmobQueue, AThrowingActionIsLoggedAndTheNextRunsAtTheNextTick) {
    AdmobWorld g;
    OrvoAdmob* a = g.make();
    std::vector<long long> ran;
    a->EnqueueOnMainThread([] { throw std::runtime_error("bad request"); });
    a->EnqueueOnMainThread([&] { ran.push_back(g.w.time().frameCount()); });
    g.play(0.2);
    // The 0.2 s hold about four ticks, enough for both actions. The single failure line below
    // shows that the throwing action is dropped and not tried again.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_TRUE(g.logged("OrvoAdmob: a queued action failed: bad request"));
    EXPECT_EQ(g.count("queued action failed"), 1);
}

// Posts from several threads while the main thread drains: every action runs
// once, on the main thread, each thread's in its posting order.
TEST(OrvoAdmobThreads, PostsFromOtherThreadsRunOnceOnTheMainThreadInOrder) {
    AdmobWorld g;
    OrvoAdmob* a = g.make();
    a->updateDelay = 0;  // a tick every frame, to keep the test short
    // 100 actions at one per tick would take 5 s with the usual 0.05 s delay; with a tick every
    // frame they take under 2 s.
    constexpr int kThreads = 4, kEach = 25;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // touched on the main thread only
    bool offMain = false;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                a->EnqueueOnMainThread([&, t, i] {
                    // Once true the flag stays true, so a single action on the wrong thread is
                    // enough to fail the test.
                    offMain = offMain || std::this_thread::get_id() != mainThread;
                    ran.emplace_back(t, i);
                });
        });
    for (int f = 0; f < 20; ++f) g.step();  // drains while the posters post
    // Joining first means every post has been made, and the threads no longer use the locals they
    // captured by reference.
    for (auto& p : posters) p.join();
    ASSERT_TRUE(g.until([&] { return ran.size() == kThreads * kEach; }, 10));
    // The wait above stops at exactly 100 actions; a little more play would show one that runs
    // twice.
    g.play(0.1);
    EXPECT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_FALSE(offMain);
    // Only the order within one thread is checked, since posts from different threads may
    // interleave in any way.
    for (int t = 0; t < kThreads; ++t) {
        std::vector<int> order;
        for (auto [who, i] : ran)
            if (who == t) order.push_back(i);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "thread " << t;
    }
}

TEST(OrvoAdmobBanner, AFailedBannerIsReloadedEveryFiveSecondsWithoutGrowthUntilOneLoads) {
    AdmobWorld g(R"({"network": {"banner": {"fill": false}}})");
    OrvoAdmob* a = g.make();
    a->Init();
    a->Init();  // two first loads, and still one chain of reloads
    // The two first loads come near 0 s and the reloads near 5, 10, 15 and 20 s, which makes six.
    // A second chain would add four more.
    g.play(21);
    std::vector<double> loads;
    for (const auto& l : g.adLines("ad", "network"))
        if (l.format == "banner" && l.op == "load") loads.push_back(l.rt);
    ASSERT_EQ(loads.size(), 6u);
    EXPECT_LT(loads[1] - loads[0], 0.1);
    // Dropping one of the two first loads leaves the single chain, whose gaps can then all be held
    // to the same limits.
    loads.erase(loads.begin());
    for (std::size_t i = 1; i < loads.size(); ++i) {
        // 5 s, then the queue's next tick.
        EXPECT_GE(loads[i] - loads[i - 1], 5.0 - 1e-9);
        EXPECT_LE(loads[i] - loads[i - 1], 5.0 + 0.05 + 2 * test_support::kFrame);
    }
    EXPECT_EQ(g.count("AdMob Ad Load Failed"), 6);
    EXPECT_TRUE(g.logged("[GMA][BANNER] Failed code=3 domain="));
    EXPECT_TRUE(g.logged(" msg=NoFill adapter="));

    g.setAds(R"({"network": {"banner": {"fill": true}}})");
    // The next reload is due about 25 s after the start, inside these six seconds.
    g.play(6);
    EXPECT_TRUE(g.sawEvent("network", "banner", "loaded"));
    const std::size_t after = g.journal.size();
    // Fifteen seconds would hold about three reloads if the chain were still running.
    g.play(15);
    EXPECT_TRUE(g.ops(g.adLines("ad", "network", after), "banner").empty()) << "a loaded banner is not reloaded";
    EXPECT_NE(a->bannerView, nullptr);
}

// Sizes, the custom-height rule (display density from Android, or from the
// device profile where there is none) and the attribution format of each view.
TEST(OrvoAdmobBanner, SizesCustomHeightsAndAttributionFormats) {
    struct Case {
        const char* name;
        BannerType size;
        float height;
        float dpi;
        bool android;
        const char* created;
        const char* attribution;
    };
    // Custom heights are given in dp and sent in pixels, one dp being one pixel at 160 dpi: 50 dp
    // at 480 dpi is 50 × 3 = 150, and 100 dp at 320 dpi is 100 × 2 = 200. A value outside the
    // enumeration falls back to the standard banner.
    const Case cases[] = {
        {"standard", BannerType::SimpleBanner, 100, 320, true, "fixed 320x50", "banner"},
        {"medium rectangle", BannerType::MediumRectangleBanner, 100, 320, true, "fixed 300x250", "banner"},
        {"custom 50 dp at density 3", BannerType::AnchoredBannerCustomHeight, 50, 480, true, "x150", "adaptive_banner"},
        {"custom 100 dp at density 2", BannerType::AnchoredBannerCustomHeight, 100, 320, true, "x200", "adaptive_banner"},
        {"custom without Android", BannerType::AnchoredBannerCustomHeight, 50, 480, false, "x150", "adaptive_banner"},
        {"anchored auto height", BannerType::AnchoredBannerAutoHeight, 100, 320, true, "anchored_adaptive",
         "adaptive_banner"},
        {"outside the enumeration", static_cast<BannerType>(9), 100, 320, true, "fixed 320x50", "banner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdmobWorld g;
        // The density goes into the device first, because the simulated phone is built from the
        // profile read on the next line.
        ASSERT_TRUE(g.w.device().apply({{"density", c.dpi}}, "test"));
        engine::DeviceProfile phone = g.w.device().profile();
        sim::android::SimAndroid android(phone);
        // The runtime is installed only for the Android cases. Declared after the simulated phone
        // it points to, it is destroyed before it at the end of each round.
        std::optional<engine::android::ScopedJavaRuntime> installed;
        if (c.android) installed.emplace(&android);
        g.w.createObject("Attribution")->addComponent<parkour::TenjinSdkInitializer>();
        // A frame is played so that the attribution component is running before the banner view is
        // created.
        g.step();
        OrvoAdmob* a = g.make(c.size);
        a->anchoredBannerHeight = c.height;
        a->LoadBanner();
        g.play(0.2);
        std::string created, attributed;
        for (const auto& l : g.journal) {
            if (l["kind"] == "ad" && l["op"] == "create") created = l["value"].get<std::string>();
            if (l["kind"] == "attribution" && l["op"] == "subscribe") attributed = l["format"].get<std::string>();
        }
        // A substring is enough: the custom cases give only the height, as "x150", and leave the
        // width open.
        EXPECT_NE(created.find(c.created), std::string::npos) << created;
        EXPECT_EQ(attributed, c.attribution);
        EXPECT_EQ(g.logged("not from Android"), !c.android);
    }
}

TEST(OrvoAdmobBanner, HeightsRoundHalfToEvenAndSetHeightKeepsTheValueOnBadText) {
    using parkour::detail::roundHalfToEven;
    // Ties go to the even neighbour: 2.5 gives 2 and 150.5 gives 150, where rounding halves up
    // would give 3 and 151.
    const std::pair<float, float> rounding[] = {{2.5f, 2}, {3.5f, 4}, {150.5f, 150}, {151.5f, 152}, {149.6f, 150}, {0.4f, 0}};
    for (auto [in, out] : rounding) EXPECT_EQ(roundHalfToEven(in), out) << in;

    AdmobWorld g;
    OrvoAdmob* a = g.make();
    // The texts are applied in order to one controller, so 80.5 is what each rejected text must
    // leave in place. Spaces around a number are accepted, trailing letters are not, and 0 is the
    // lowest valid height.
    const std::pair<const char*, float> heights[] = {
        {"75", 75}, {" 80.5 ", 80.5f}, {"abc", 80.5f}, {"", 80.5f}, {"12px", 80.5f},
        {"-5", 80.5f}, {"nan", 80.5f}, {"1e30", 80.5f}, {"0", 0},
    };
    for (auto [text, expected] : heights) {
        a->SetHeight(text);
        EXPECT_EQ(a->anchoredBannerHeight, expected) << '"' << text << '"';
    }
    EXPECT_TRUE(g.logged("OrvoAdmob.SetHeight: \"abc\" is not a height from 0 to 10000 dp; the banner height stays 80.5"));
}

TEST(OrvoAdmobAppOpen, DisplayFailuresRetryAfter2_4_8SecondsAndAnOpeningResetsTheCount) {
    AdmobWorld g(R"({"network": {"app_open": {"display_fail": true, "show_seconds": 1}}})");
    parkour::OrvoRemoteConfig::use_admob_appOpen = true;
    OrvoAdmob* a = g.make();
    a->Init();
    // Runs one failed show and checks the delay it announces. Waiting first for an available ad
    // also proves that the previous retry did load one.
    auto failOnce = [&](const char* retry) {
        ASSERT_TRUE(g.until([&] { return a->IsAppOpenAvailable(); }, 20));
        // Set by hand as if an ad had been asked for, so the check below shows that the failure
        // clears it.
        parkour::AdConstants::IsAdWasShowing = true;
        const std::size_t from = g.journal.size();
        const std::size_t logFrom = g.logs.size();
        a->ShowAppOpenAd();
        ASSERT_TRUE(g.until([&] { return g.sawEvent("network", "app_open", "failed_to_open:InternalError", from); }, 1));
        EXPECT_FALSE(parkour::AdConstants::IsAdWasShowing);
        EXPECT_EQ(g.logsFrom(logFrom, "Retrying app open in"), (std::vector<std::string>{retry}));
    };
    failOnce("  Retrying app open in 2s...");
    failOnce("  Retrying app open in 4s...");
    failOnce("  Retrying app open in 8s...");
    // The retry is a new load after that many seconds of real time.
    const double failedAt = g.w.time().realtimeSinceStartup();
    EXPECT_EQ(a->appOpenRetryCount, 3);

    // Changed while the 8 s retry is still waiting, so the ad loaded by that retry is able to
    // open.
    g.setAds(R"({"network": {"app_open": {"show_seconds": 1}}})");
    const std::size_t from = g.journal.size();
    ASSERT_TRUE(g.until([&] { return a->IsAppOpenAvailable(); }, 20));
    double reloadAt = 0;
    for (const auto& l : g.adLines("ad", "network", from))
        if (l.format == "app_open" && l.op == "load") reloadAt = l.rt;
    EXPECT_GE(reloadAt - failedAt, 8.0);
    // The 0.3 s allow for the queue's tick and the frames around the timer.
    EXPECT_LE(reloadAt - failedAt, 8.0 + 0.3);
    a->ShowAppOpenAd();
    ASSERT_TRUE(g.until([&] { return g.sawEvent("network", "app_open", "closed", from); }, 5));
    // With the count back at zero, the last failure below announces 2 s again instead of 16 s.
    EXPECT_EQ(a->appOpenRetryCount, 0);
    EXPECT_TRUE(g.logged("App open ad full screen content closed."));

    g.setAds(R"({"network": {"app_open": {"display_fail": true}}})");
    failOnce("  Retrying app open in 2s...");  // the close loaded a fresh one
}

TEST(OrvoAdmobAppOpen, ShowingWithoutAReadyAdLoadsOne) {
    AdmobWorld g;
    OrvoAdmob* a = g.make();
    a->ShowAppOpenAd();
    g.play(0.3);
    EXPECT_TRUE(g.logged("App open ad is not ready yet."));
    // A load and no show: the request is not remembered, so an ad that becomes ready later does
    // not open by surprise.
    EXPECT_EQ(g.ops(g.adLines("ad", "network"), "app_open"), (std::vector<std::string>{"load"}));
    EXPECT_TRUE(a->IsAppOpenAvailable());
}

TEST(OrvoAdmobBanner, DestroyingTheControllerTakesItsBannerDown) {
    AdmobWorld g;
    OrvoAdmob* a = g.started();
    // No frame plays between this post and the destruction, so the action is still queued when the
    // controller goes.
    a->EnqueueOnMainThread([] { ADD_FAILURE() << "the queue dies with its object"; });
    g.w.destroy(&a->gameObject());
    g.play(0.3);
    // The banner view belongs to the SDK and not to the game object, so the controller must
    // destroy it explicitly or it would stay on screen.
    EXPECT_EQ(g.ops(g.adLines("ad", "network"), "banner").back(), "destroy");
    EXPECT_FALSE(OrvoAdmob::Instance);
}

}  // namespace
}  // namespace ad_layer_test
