// The simulated mediation SDK through its port, with a tiny listener: fills,
// latencies on the virtual clock, error codes, full-screen ads pausing the
// app, the player's close and tap, every fault switch, late callbacks, the
// journal lines and their determinism.

#include "ad_sim_fixture.hpp"

namespace ads_test {
namespace {

const std::string kUnit = "inter-unit";

TEST_F(AdSimTest, FillAlwaysNeverAndSeededProbability) {
    struct Case {
        const char* fill;
        const char* first;
    };
    for (const Case& c : {Case{"true", "loaded"}, Case{"false", "load_failed:NoFill"}}) {
        SCOPED_TRACE(c.fill);
        sim.reset();
        // c.fill is pasted in without quotes, so the profile gets a JSON boolean and not a string.
        start(std::string(R"({"mediation": {"interstitial": {"fill": )") + c.fill + "}}}");
        initMediation();
        TestListener l;
        l.attach(mediation(), med::AdFormat::Interstitial);
        mediation().loadAd(med::AdFormat::Interstitial, kUnit);
        step();
        EXPECT_EQ(l.got, std::vector<std::string>{c.first});
    }

    // A probability draws from the world's seeded random: about 30 % of 1000
    // loads fill, and the same seed fills the same loads.
    auto fills = [this](std::uint64_t seed) {
        sim.reset();
        start(R"({"mediation": {"rewarded": {"fill": 0.3}}})", seed);
        initMediation();
        TestListener l;
        l.attach(mediation(), med::AdFormat::Rewarded);
        std::string pattern;
        for (int i = 0; i < 1000; ++i) {
            l.got.clear();
            // Each load uses a unit of its own. A load of a ready ad answers loaded again, so with
            // a single shared unit the pattern would stay at '1' after the first fill.
            mediation().loadAd(med::AdFormat::Rewarded, "u" + std::to_string(i));
            step();
            // at(0) throws if the step brought no callback, so a lost answer cannot pass for a
            // failed load.
            pattern += l.got.at(0) == "loaded" ? '1' : '0';
        }
        return pattern;
    };
    const std::string a = fills(42);
    const auto n = std::count(a.begin(), a.end(), '1');
    // 0.3 of 1000 loads is 300, with a standard deviation of about 14.5 (the root of 1000 * 0.3 *
    // 0.7), so the bounds lie more than three deviations out. The seed is fixed, so the count does
    // not vary from run to run.
    EXPECT_GT(n, 250);
    EXPECT_LT(n, 350);
    // start() reseeds the world's random, which is why the pattern repeats although the world's
    // clock has moved on by at least a thousand frames since the first call.
    EXPECT_EQ(fills(42), a);
    EXPECT_NE(fills(43), a);
}

TEST_F(AdSimTest, CallbacksComeAtTheFrameTheLatencySaysNeverInsideTheCall) {
    start(R"({"mediation": {"init_seconds": 0.25, "interstitial": {"load_seconds": 0.5}}})");
    TestListener l;
    l.attach(mediation(), med::AdFormat::Interstitial);
    int initializedAtFrame = -1;
    auto sub = mediation().onSdkInitialized(
        [&](const med::SdkConfiguration&) { initializedAtFrame = static_cast<int>(world.time().frameCount()); });
    mediation().initializeSdk();
    EXPECT_FALSE(mediation().isInitialized());
    run(0.25);
    EXPECT_EQ(initializedAtFrame, 15);  // 0.25 s at 60 fps

    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    EXPECT_TRUE(l.got.empty());
    // 0.5 s is 30 frames. This runs 29 of them, so the single step() below is the thirtieth and
    // has to bring the callback.
    run(0.5 - test_support::kFrame);
    EXPECT_TRUE(l.got.empty()) << "a frame early";
    EXPECT_FALSE(mediation().isAdReady(med::AdFormat::Interstitial, kUnit));
    step();
    EXPECT_EQ(l.got, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(mediation().isAdReady(med::AdFormat::Interstitial, kUnit));
}

TEST_F(AdSimTest, NeverInitialisingAndSlowInitialisation) {
    start(R"({"mediation": {"init_seconds": null}})");
    mediation().initializeSdk();
    run(30);
    EXPECT_FALSE(mediation().isInitialized());

    sim.reset();
    start(R"({"mediation": {"init_seconds": 1}, "faults": {"slow_init": 2}})");
    mediation().initializeSdk();
    // The profile's 1 s and the fault's 2 s add up to 3 s. The checks at 2.9 s and 3.1 s bracket
    // that moment without depending on the exact frame.
    run(2.9);
    EXPECT_FALSE(mediation().isInitialized());
    run(0.2);
    EXPECT_TRUE(mediation().isInitialized());
}

// Takes each code on a round trip: its name goes into the profile as text, and the load failure
// must bring back the same code to the listener and the same name to the journal.
TEST_F(AdSimTest, EachErrorCodeNameReachesTheListenerAndTheJournal) {
    for (med::ErrorCode code : med::kErrorCodes) {
        const std::string name = med::errorCodeName(code);
        SCOPED_TRACE(name);
        sim.reset();
        journal.clear();
        start(R"({"mediation": {"rewarded": {"fill": false, "error": ")" + name + R"("}}})");
        initMediation();
        int value = 0;
        med::AdCallbacks cb;
        cb.onLoadFailed = [&](const std::string&, const med::ErrorInfo& e) { value = static_cast<int>(e.code); };
        auto sub = mediation().subscribe(med::AdFormat::Rewarded, cb);
        mediation().loadAd(med::AdFormat::Rewarded, "r");
        step();
        EXPECT_EQ(value, static_cast<int>(code));
        EXPECT_EQ(adEvents().back(), "mediation/rewarded/load_failed:" + name);
    }
    // The loop compares each code only with itself, so it would still pass if the enum were
    // renumbered. These lines pin three of the numeric values.
    EXPECT_EQ(static_cast<int>(med::ErrorCode::NoFill), 204);
    EXPECT_EQ(static_cast<int>(med::ErrorCode::AdLoadFailed), -5001);
    EXPECT_EQ(static_cast<int>(med::ErrorCode::FullscreenAdNotReady), -24);
}

TEST_F(AdSimTest, OfflineDeviceFailsLoadsWithNoNetwork) {
    start();
    initMediation();
    // The device goes offline after initialisation, so only the load meets the missing network.
    // The section is empty and asks for no failure itself; the error comes from the device state
    // alone.
    ASSERT_TRUE(world.device().apply(nlohmann::json{{"network", "offline"}}, "test").ok());
    TestListener l;
    l.attach(mediation(), med::AdFormat::Interstitial);
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    step();
    EXPECT_EQ(l.got, std::vector<std::string>{"load_failed:NoNetwork"});
}

// A full-screen ad takes the app away after the frame that reported it
// displayed; no frames run while it is up; closing it brings the app back
// before the next frame, in which the closing callbacks come.
TEST_F(AdSimTest, FullScreenAdPausesTheAppAndResumesItWhenItCloses) {
    start(R"({"mediation": {"interstitial": {"show_seconds": 5}}})");
    initMediation();
    TestListener l;
    l.attach(mediation(), med::AdFormat::Interstitial);
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    step();
    mediation().showAd(med::AdFormat::Interstitial, kUnit, "Intr_lvl_fail");
    // Checked before any step: the ad stops being ready during the showAd() call, not when its
    // displayed callback arrives.
    EXPECT_FALSE(mediation().isAdReady(med::AdFormat::Interstitial, kUnit)) << "a shown ad is used up";
    // The app is still in front when this step begins, so it runs a real frame, which delivers
    // displayed and revenue. The app is paused by the time the step ends.
    step();
    EXPECT_EQ(l.got, (std::vector<std::string>{"loaded", "displayed", "revenue"}));
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(sim->adShowing());

    const long long frames = world.time().frameCount();
    // The show lasts 5 s, or 300 steps of real time. This takes 299, and the step() after the
    // checks is the one that closes the ad.
    run(5 - test_support::kFrame);
    EXPECT_EQ(world.time().frameCount(), frames) << "no frames while the ad is up";
    EXPECT_TRUE(sim->adShowing());
    // This step begins with the app paused, so it only advances real time and runs no frame. That
    // is why the app is already back while hidden has yet to come.
    step();
    EXPECT_FALSE(sim->adShowing());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(l.got.back(), "revenue") << "hidden waits for the next frame";
    step();
    EXPECT_EQ(l.got.back(), "hidden");

    // A second show while nothing is loaded, and one while an ad is up.
    mediation().showAd(med::AdFormat::Interstitial, kUnit, "again");
    step();
    EXPECT_EQ(l.got.back(), "display_failed:FullscreenAdNotReady");
}

TEST_F(AdSimTest, SecondFullScreenAdWhileOneShowsFailsToDisplay) {
    start();
    initMediation();
    TestListener inter, rewarded;
    inter.attach(mediation(), med::AdFormat::Interstitial);
    rewarded.attach(mediation(), med::AdFormat::Rewarded);
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    mediation().loadAd(med::AdFormat::Rewarded, "r");
    step();
    // Both shows are requested before any step, so their order decides: the interstitial gets the
    // screen and the rewarded ad is refused. Swapping the two calls would swap the outcome.
    mediation().showAd(med::AdFormat::Interstitial, kUnit, "a");
    mediation().showAd(med::AdFormat::Rewarded, "r", "b");
    step();
    EXPECT_EQ(rewarded.got.back(), "display_failed:FullscreenAdAlreadyShowing");
    EXPECT_TRUE(mediation().isAdReady(med::AdFormat::Rewarded, "r")) << "a refused show keeps the ad";
}

// Every load gets its answer: a load of a ready ad answers loaded again,
// and one whose ad a show used up before that answer fetches a new ad.
TEST_F(AdSimTest, ALoadOfAReadyAdThatAShowUsesUpStillGetsItsAnswer) {
    start(R"({"mediation": {"interstitial": {"display_fail": true, "load_seconds": 0.5}}})");
    initMediation();
    TestListener l;
    l.attach(mediation(), med::AdFormat::Interstitial);
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    run(0.5);
    step();
    ASSERT_EQ(l.got, std::vector<std::string>{"loaded"});
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    // display_fail makes this show use up the ad without taking the app away, so run() below keeps
    // running frames. The earlier load is still waiting for its answer at this point.
    mediation().showAd(med::AdFormat::Interstitial, kUnit, "p");
    run(1);
    // The exact list matters: the second load is answered once, after the display failure, neither
    // dropped nor answered twice.
    EXPECT_EQ(l.got, (std::vector<std::string>{"loaded", "display_failed:Unspecified", "loaded"}));
    EXPECT_TRUE(mediation().isAdReady(med::AdFormat::Interstitial, kUnit));
}

TEST_F(AdSimTest, DisplayFailureKeepsTheAppInFront) {
    start(R"({"mediation": {"interstitial": {"display_fail": true}}})");
    initMediation();
    TestListener l;
    l.attach(mediation(), med::AdFormat::Interstitial);
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    step();
    mediation().showAd(med::AdFormat::Interstitial, kUnit, "p");
    step();
    // A second step leaves room for a stray hidden or a late pause, which the exact list and the
    // empty pauses below would then expose.
    step();
    EXPECT_EQ(l.got, (std::vector<std::string>{"loaded", "display_failed:Unspecified"}));
    EXPECT_TRUE(pauses.empty());
}

// The rewarded outcomes: the player's choice, the close and tap of the
// runner's "ad" step, and every fault that bends the closing callbacks.
TEST_F(AdSimTest, RewardedOutcomesAndFaults) {
    struct Case {
        const char* name;
        const char* ads;
        bool closeEarly;
        bool click;
        std::vector<std::string> after;  // the callbacks after displayed and revenue
    };
    const std::vector<Case> cases = {
        {"watched to end", R"({})", false, false, {"reward", "hidden"}},
        {"player closes early", R"({"mediation": {"rewarded": {"watch_to_end": false}}})", false, false, {"hidden"}},
        {"closed by the step", R"({})", true, false, {"hidden"}},
        {"tapped then watched", R"({})", false, true, {"clicked", "reward", "hidden"}},
        {"reward after hidden", R"({"faults": {"reward_after_hidden": true}})", false, false, {"hidden", "reward"}},
        {"duplicate hidden", R"({"faults": {"duplicate_hidden": true}})", false, false, {"reward", "hidden", "hidden"}},
        {"duplicate reward", R"({"faults": {"duplicate_reward": true}})", false, false, {"reward", "reward", "hidden"}},
        {"backgrounded midway", R"({"faults": {"background_during_ad": true}})", false, false, {"hidden"}},
    };
    // Each case starts with a fresh sim and cleared pauses, because the world and its pause
    // listener carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.reset();
        pauses.clear();
        nlohmann::json ads = nlohmann::json::parse(c.ads);
        // operator[] creates the missing objects, so this works for an empty section too, and it
        // leaves settings such as watch_to_end in place. All cases then share one 10 s show.
        ads["mediation"]["rewarded"]["show_seconds"] = 10;
        start(ads.dump());
        initMediation();
        TestListener l;
        l.attach(mediation(), med::AdFormat::Rewarded);
        mediation().loadAd(med::AdFormat::Rewarded, "r");
        step();
        mediation().showAd(med::AdFormat::Rewarded, "r", "Rewarded_skip");
        step();
        ASSERT_TRUE(sim->adShowing());
        // The tap and the close come 2 s into the 10 s show, well before it would end by itself. A
        // tap does not end the show: the tapped case still earns its reward.
        run(2);
        if (c.click) {
            EXPECT_TRUE(sim->clickAd().ok());
        }
        if (c.closeEarly) {
            EXPECT_TRUE(sim->closeAd().ok());
        }
        // Together with the 2 s above this makes 12 s, enough for a full show to close at 10 s and
        // for the frames that deliver its closing callbacks.
        run(10);
        EXPECT_FALSE(sim->adShowing());
        // Whatever a fault does to the callbacks, the app leaves and returns exactly once.
        EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
        std::vector<std::string> expected = {"loaded", "displayed", "revenue"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(l.got, expected);
    }
}

TEST_F(AdSimTest, PlayerActionsNeedAnAdOnScreen) {
    start();
    // The player's actions go straight to the sim, so this needs no initialised SDK. The refusal
    // comes back as an error result, with no callback involved.
    EXPECT_NE(sim->closeAd().error().message.find("no full-screen ad is showing"), std::string::npos);
    EXPECT_FALSE(sim->clickAd().ok());
}

TEST_F(AdSimTest, BackgroundWhileAnAdIsUpDismissesItWithoutReward) {
    start(R"({"mediation": {"rewarded": {"show_seconds": 30}}})");
    initMediation();
    TestListener l;
    l.attach(mediation(), med::AdFormat::Rewarded);
    mediation().loadAd(med::AdFormat::Rewarded, "r");
    step();
    mediation().showAd(med::AdFormat::Rewarded, "r", "p");
    step();
    // What the runner's background step does: pause (already paused), time away, return.
    world.setApplicationPaused(true);
    // Only 3 of the show's 30 seconds pass, so the ad cannot have ended by itself. What dismisses
    // it is the app's return.
    world.advanceRealTime(3);
    world.setApplicationPaused(false);
    // Ticks the services by hand because step() would also run a frame. The ad must be gone from
    // the screen before the frame that delivers hidden.
    world.tickServices();
    EXPECT_FALSE(sim->adShowing());
    step();
    EXPECT_EQ(l.got.back(), "hidden");
    // Looking at back() alone would miss a reward delivered before hidden, so the whole list is
    // counted.
    EXPECT_EQ(std::count(l.got.begin(), l.got.end(), "reward"), 0);
}

// A listener that is gone when its callbacks arrive is skipped; a destroyed
// view's callbacks are dropped unless the fault keeps them coming.
TEST_F(AdSimTest, LateCallbacksAreSurvived) {
    start(R"({"mediation": {"banner": {"load_seconds": 1}, "interstitial": {"load_seconds": 1}}})");
    initMediation();
    {
        auto gone = std::make_unique<TestListener>();
        gone->attach(mediation(), med::AdFormat::Interstitial);
        mediation().loadAd(med::AdFormat::Interstitial, kUnit);
        gone.reset();  // the listener's object is destroyed with the load in flight
    }
    TestListener banner;
    banner.attach(mediation(), med::AdFormat::Banner);
    mediation().createAdView(med::AdFormat::Banner, "b", med::AdViewPosition::BottomCenter);
    mediation().showAdView(med::AdFormat::Banner, "b");
    mediation().destroyAdView(med::AdFormat::Banner, "b");
    run(2);
    EXPECT_TRUE(banner.got.empty());
    // The interstitial's loaded is journaled although its listener is gone, so the journal does
    // not depend on anyone being subscribed. The destroyed banner leaves no event at all.
    EXPECT_EQ(adEvents(), (std::vector<std::string>{"mediation//initialized", "mediation/interstitial/loaded"}));

    sim.reset();
    start(R"({"mediation": {"banner": {"load_seconds": 1}}, "faults": {"callback_after_destroy": true}})");
    initMediation();
    // banner still holds a subscription made with the sim destroyed above. attach() replaces it
    // here, so a Subscription has to cope with outliving its SDK.
    banner.attach(mediation(), med::AdFormat::Banner);
    banner.got.clear();
    mediation().createAdView(med::AdFormat::Banner, "b", med::AdViewPosition::BottomCenter);
    mediation().showAdView(med::AdFormat::Banner, "b");
    mediation().destroyAdView(med::AdFormat::Banner, "b");
    banner.sub.reset();  // and a listener unsubscribing from inside nothing: no crash either way
    TestListener late;
    // late subscribes after the view is destroyed but before its 1 s load is up, and still hears
    // loaded. Callbacks go to whoever is subscribed when they are delivered, not when the load was
    // requested.
    late.attach(mediation(), med::AdFormat::Banner);
    run(2);
    EXPECT_EQ(late.got, std::vector<std::string>{"loaded"}) << "a destroyed view makes no impression";
    EXPECT_TRUE(banner.got.empty());
}

TEST_F(AdSimTest, ListenerMayUnsubscribeItselfInsideACallback) {
    start();
    initMediation();
    std::vector<std::string> got;
    engine::sdk::Subscription self;
    med::AdCallbacks cb;
    cb.onLoaded = [&](const std::string&, const med::AdInfo&) {
        got.push_back("loaded");
        // Ends the subscription while its own callback is running. It is the last statement, so
        // the callback touches none of its captures afterwards.
        self.reset();
    };
    self = mediation().subscribe(med::AdFormat::Interstitial, cb);
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    step();
    // Without this second load the test could not tell a listener that unsubscribed from one that
    // was simply called once.
    mediation().loadAd(med::AdFormat::Interstitial, kUnit);
    step();
    EXPECT_EQ(got, std::vector<std::string>{"loaded"});
}

TEST_F(AdSimTest, ViewsLayOutAtTheirAnchorOnceLoaded) {
    start();
    initMediation();
    const float d = mediation().screenDensity();
    // Density is the dpi over 160, and layouts come back in pixels. At 320 dpi it would be 2,
    // making the 320 by 50 banner 640 by 100 pixels.
    EXPECT_FLOAT_EQ(d, world.device().dpi() / 160.0f);
    mediation().createAdView(med::AdFormat::Banner, "b", med::AdViewPosition::BottomCenter);
    mediation().setBannerWidth("b", 320);
    mediation().setAdViewPlacement(med::AdFormat::Banner, "b", "Banner");
    EXPECT_EQ(mediation().adViewLayout(med::AdFormat::Banner, "b").height, 0) << "not laid out before it loads";
    mediation().showAdView(med::AdFormat::Banner, "b");
    // Read before any step, so the request must be journaled during the call itself; only the
    // callbacks wait for a frame.
    EXPECT_EQ(journal.back()["op"], "show");
    EXPECT_EQ(journal.back()["placement"], "Banner") << "a view's requests carry its placement";
    step();
    const med::Rect r = mediation().adViewLayout(med::AdFormat::Banner, "b");
    EXPECT_FLOAT_EQ(r.height, 50 * d);
    EXPECT_FLOAT_EQ(r.width, 320 * d);
    // y is measured from the top of the screen, so a bottom anchor means that y plus the height
    // meets the screen height.
    EXPECT_FLOAT_EQ(r.y + r.height, static_cast<float>(world.device().screenHeight()));
    mediation().hideAdView(med::AdFormat::Banner, "b");
    EXPECT_EQ(mediation().adViewLayout(med::AdFormat::Banner, "b").height, 0);
}

// Every request and callback is journaled with the fixed fields, and the
// same section, seed and calls give the same lines.
TEST_F(AdSimTest, JournalLinesAndTheirDeterminism) {
    auto session = [this] {
        sim.reset();
        journal.clear();
        start(R"({"mediation": {"interstitial": {"fill": 0.5, "load_seconds": 0.3, "show_seconds": 2,
                                                "revenue": 0.01, "network_name": "Sim Exchange"}}})",
              7);
        mediation().setHasUserConsent(true);
        mediation().setExtraParameter("disable_all_logs", "true");
        initMediation();
        TestListener l;
        l.attach(mediation(), med::AdFormat::Interstitial);
        for (int i = 0; i < 6; ++i) {
            mediation().loadAd(med::AdFormat::Interstitial, kUnit);
            // 0.5 s covers the 0.3 s load, so by now the ad is either ready or has failed to fill.
            run(0.5);
            if (mediation().isAdReady(med::AdFormat::Interstitial, kUnit))
                mediation().showAd(med::AdFormat::Interstitial, kUnit, "Intr_lvl_fail");
            // Covers the 2 s show and the frame that delivers hidden. It also runs after a failed
            // fill, so each round starts with no ad on screen.
            run(3);
        }
        // Frames counted from the session's first line (the world's clock runs on); the
        // runner's test compares whole journal bytes.
        std::string text;
        const long long frame0 = journal.front()["frame"];
        // Takes each line by value, so the edits below leave the recorded journal as it was.
        for (auto line : journal) {
            line["frame"] = line["frame"].get<long long>() - frame0;
            // The two clock stamps differ between sessions because the world's clocks run on. They
            // are removed rather than rebased, since differences of floating-point times need not
            // agree to the last digit.
            line.erase("t");
            line.erase("rt");
            text += line.dump() + "\n";
        }
        return text;
    };
    const std::string first = session();
    EXPECT_EQ(session(), first);
    // Each of these is one unbroken piece of a line, so it checks the order of the fields as well
    // as their values. It starts at "kind" to leave out the stamps.
    EXPECT_NE(first.find(R"("kind":"ad","sdk":"mediation","op":"set_extra","key":"has_user_consent","value":"true")"),
              std::string::npos);
    EXPECT_NE(first.find(R"("kind":"ad","sdk":"mediation","op":"init")"), std::string::npos);
    EXPECT_NE(
        first.find(
            R"("kind":"ad","sdk":"mediation","op":"show","format":"interstitial","placement":"Intr_lvl_fail","unit":"inter-unit")"),
        std::string::npos);
    EXPECT_NE(first.find(R"("kind":"ad_event","sdk":"mediation","format":"interstitial","event":"hidden")"),
              std::string::npos);
}

TEST_F(AdSimTest, DumpShowsEachFormatsStateAndPendingCallbacks) {
    start(R"({"mediation": {"rewarded": {"load_seconds": 2}}})");
    initMediation();
    mediation().loadAd(med::AdFormat::Rewarded, "r");
    // Taken with no step after the load. The pending list already names loaded, so the outcome is
    // settled when the load is requested and only its delivery waits for the 2 s.
    engine::ojson d = sim->dump();
    const auto& r = d["mediation"]["formats"]["rewarded"].at(0);
    EXPECT_EQ(r["unit"], "r");
    EXPECT_EQ(r["loading"], true);
    EXPECT_EQ(r["pending"], engine::ojson::parse(R"(["loaded"])"));
    run(2);
    // r refers into the old contents of d and must not be used after this assignment, so the next
    // check looks the entry up again.
    d = sim->dump();
    EXPECT_EQ(d["mediation"]["formats"]["rewarded"].at(0)["loaded"], true);
    EXPECT_TRUE(d["screen"].is_null());
}

}  // namespace
}  // namespace ads_test
