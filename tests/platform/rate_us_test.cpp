// The rating screens: the rate-us popup's timing (60 s first, then the
// remote interval, paused time not counted), its answers (thanks and ask
// again, or rated, reviewed and removed for good); the review routine over
// the simulated review service with its errors; the store-rating dialog and
// the wait-then-OK screen.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/policy/ad_constants.hpp"
#include "ads/layer/inapp_review_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/world/world.hpp"
#include "platform/dialogs/rating/ios_rate_menu_support_manager.hpp"
#include "platform/dialogs/rating/native_android_rate_dialog_listener.hpp"
#include "platform/dialogs/rating/rate_us_popup.hpp"
#include "sim/sim_review.hpp"

namespace parkour {
namespace {

// Gives each test a world of its own, with the log texts and the "review" journal lines collected
// for checking, plus helpers that build a popup and let time pass.
struct Rating : ::testing::Test {
    engine::World w;
    std::vector<std::string> logs;
    std::vector<engine::ojson> review;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        w.logger().addListener([this](engine::LogLevel, std::string_view t, bool) { logs.emplace_back(t); });
        w.journal().setSink([this](const engine::ojson& l) {
            if (l["kind"] == "review") review.push_back(l);
        });
        // Differs from the fixed 60 seconds before the first popup, so a test can tell which of
        // the two waits was used.
        OrvoRemoteConfig::Rate_us_popup = 120;
    }
    // The interval is static and outlives the fixture, so it is put back for whatever test runs
    // next.
    void TearDown() override { OrvoRemoteConfig::Rate_us_popup = 60; }
    // Turns seconds into whole frames of 1/60 s, adding 0.5 to round: 59.9 s is 3594 frames, and
    // 1.0 / 60 is exactly one.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) w.frame(1.0 / 60);
    }
    engine::GameObject* child(engine::GameObject* parent, const char* name, bool active) {
        auto* o = w.createObject(name);
        o->setParent(parent);
        o->setActive(active);
        return o;
    }
    RateUsPopup* popup() {
        auto* root = w.createObject("RateUs");
        auto* p = root->addComponent<RateUsPopup>();
        // Once the player has rated, the popup destroys its object while being added. It then gets
        // no panels or stars, and callers may only ask whether it is destroyed.
        if (root->destroyed()) return p;
        p->rateUsBG = child(root, "BG", false);
        p->rateUsPanel = child(root, "Panel", false);
        p->thankYouPanel = child(root, "Thanks", false);
        // Stars are indexed from 0, so StarClick(2) means three stars.
        for (const char* s : {"S0", "S1", "S2", "S3", "S4"}) p->stars.push_back(child(root, s, false));
        return p;
    }
    void closeThanks(RateUsPopup* p) {  // the scene's close button
        p->thankYouPanel->setActive(false);
        p->rateUsBG->setActive(false);
    }
};

TEST_F(Rating, FirstAfterSixtySecondsThenByTheRemoteIntervalOfUnpausedPlay) {
    RateUsPopup* p = popup();
    // Stops 0.1 s short of the minute; the next 0.2 s carry it to 60.1 s. The later checks bracket
    // their moment in the same way.
    run(59.9);
    EXPECT_FALSE(p->rateUsPanel->activeSelf());
    run(0.2);
    EXPECT_TRUE(p->rateUsPanel->activeSelf());
    EXPECT_EQ(w.prefs().getInt(RateUsPopup::kFirstTimeKey, 0), 1);

    p->StarClick(2);  // three stars
    EXPECT_TRUE(p->stars[2]->activeSelf());
    EXPECT_FALSE(p->stars[3]->activeSelf());
    run(0.6);
    EXPECT_TRUE(p->thankYouPanel->activeSelf());
    // Three stars earn thanks but leave the rated key at 0, which is why the popup may ask again.
    EXPECT_EQ(w.prefs().getInt(RateUsPopup::kIsRatedKey, 0), 0);
    run(30);  // the thank-you panel is up: nothing counts
    closeThanks(p);
    w.time().setTimeScale(0);
    run(300);  // paused: nothing counts either
    w.time().setTimeScale(1);
    // The 120 seconds start only here. Had the 30 s under the thank-you panel or the 300 s at time
    // scale 0 counted, the popup would be up already at the next check.
    run(119.9);
    EXPECT_FALSE(p->rateUsPanel->activeSelf());
    run(0.2);
    EXPECT_TRUE(p->rateUsPanel->activeSelf());
}

TEST_F(Rating, AShortRemoteIntervalComesFirstAndAZeroOneAtOnce) {
    OrvoRemoteConfig::Rate_us_popup = 30;
    RateUsPopup* p = popup();
    run(30.1);
    EXPECT_TRUE(p->rateUsPanel->activeSelf());
    // The popup came from the 30 s interval and not from the 60 s first wait, so the first-time
    // key is not written.
    EXPECT_FALSE(w.prefs().hasKey(RateUsPopup::kFirstTimeKey));
    OrvoRemoteConfig::Rate_us_popup = 0;
    p->StarClick(0);
    run(0.6);
    closeThanks(p);
    // With an interval of 0, a single frame after the thank-you panel closes is enough to bring
    // the popup back.
    run(1.0 / 60);
    EXPECT_TRUE(p->rateUsPanel->activeSelf());
}

TEST_F(Rating, FourStarsRateReviewAndRemoveThePopupForGood) {
    auto sim = std::make_shared<sim::SimReview>(w, [] { return sim::ReviewProfile{}; });
    w.sdk().review = sim;
    RateUsPopup* p = popup();
    auto* manager = w.createObject("Review")->addComponent<InappReviewManager>();
    // Opens the popup directly, without the 60 s wait.
    p->ShowRateUI();
    p->StarClick(3);
    EXPECT_TRUE(p->stars[3]->activeSelf());
    EXPECT_FALSE(p->stars[4]->activeSelf());
    // Four stars store the rating in the click itself, before the popup goes, so leaving the game
    // during that last second does not lose it.
    EXPECT_EQ(w.prefs().getInt(RateUsPopup::kIsRatedKey, 0), 1);
    // No ad controller here: the review starts from the dialog test below; this
    // one only shows the popup goes one second later.
    engine::Handle<RateUsPopup> h(p);
    run(0.95);
    EXPECT_TRUE(h);
    run(0.1);
    EXPECT_FALSE(h);
    EXPECT_TRUE(popup()->gameObject().destroyed());  // a later scene's popup removes itself at once

    w.prefs().setInt(RateUsPopup::kIsRatedKey, 2);  // any non-zero value is rated
    EXPECT_TRUE(RateUsPopup::IsRated());

    manager->showRateMenu();
    run(0.2);
    EXPECT_TRUE(sim->sheetShowing());
    run(sim::SimReview::kSheetSeconds);
    EXPECT_FALSE(sim->sheetShowing());
    // The count covers the whole test, so a review line from the popup part above would break it
    // as well.
    ASSERT_EQ(review.size(), 4u);
    EXPECT_EQ(review[3]["op"], "launch_done");
    EXPECT_EQ(logs.back(), AdConstants::Colorize("Rate Us operation successfull", "green", false));
}

TEST_F(Rating, ReviewErrorsAreOnlyLogged) {
    struct Case {
        sim::ReviewProfile profile;
        const char* logged;
        std::size_t lines;
    };
    // The first error ends the routine after two journal lines; the second comes at the launch, so
    // all four are written. In both cases the error's name is the last thing logged.
    const Case cases[] = {{{"PlayStoreNotFound", std::nullopt}, "PlayStoreNotFound", 2},
                          {{std::nullopt, "ReviewLaunchFailed"}, "ReviewLaunchFailed", 4}};
    for (const auto& c : cases) {
        // Both cases share the fixture's list, so the first one's lines must go before the second
        // is counted.
        review.clear();
        w.sdk().review = std::make_shared<sim::SimReview>(w, [p = c.profile] { return p; });
        auto* m = w.createObject("Review")->addComponent<InappReviewManager>();
        m->showRateMenu();
        run(0.5);
        EXPECT_EQ(logs.back(), AdConstants::Colorize(c.logged, "orange", false));
        EXPECT_EQ(review.size(), c.lines);
    }
}

// Follows the dialog from opening to closing for a high star, a low star and an object whose name
// is no number, which is treated like the low one.
TEST_F(Rating, StoreRatingDialogPausesFillsStarsAndResumes) {
    struct Case {
        const char* star;
        bool finalShown;
        int rateKey;
    };
    for (const Case c : {Case{"3", true, 0}, Case{"1", false, 1}, Case{"x", false, 1}}) {
        // Put back for each case, as the four-star one leaves it at 0 and the others expect to
        // find it still 1.
        w.prefs().setInt(AdConstants::kRateKey, 1);
        auto* root = w.createObject("RateDialog");
        auto* d = root->addComponent<NativeAndroidRateDialogListener>();
        d->passiveStar = std::make_shared<engine::Sprite>(engine::Sprite{"p.png", "passive", 1, 1});
        d->activeStar = std::make_shared<engine::Sprite>(engine::Sprite{"a.png", "active", 1, 1});
        std::vector<engine::GameObject*> starObjects;
        for (const char* n : {"0", "1", "2", "3", "4"}) {
            auto* s = child(root, n, true);
            d->stars.push_back(s->addComponent<engine::Image>());
            starObjects.push_back(s);
        }
        d->finalPanel = child(root, "Final", false);
        d->rateButton = child(root, "Rate", true)->addComponent<engine::Button>();
        engine::Handle<NativeAndroidRateDialogListener> h(d);
        // The first frame stops the game and locks the rate button, which stays locked until a
        // star is picked.
        run(1.0 / 60);
        EXPECT_EQ(w.time().timeScale(), 0);
        EXPECT_FALSE(d->rateButton->interactable);
        // The dialog works out the star from the clicked object's name, so the objects must be
        // called "0" to "4" in the order of the list.
        auto* picked = std::string(c.star) == "x" ? child(root, "x", true) : root->findChild(c.star);
        d->starsClicked(picked);
        if (std::string(c.star) == "3") {
            // The picked star is filled along with those before it: "3" fills 0 to 3 and leaves
            // only 4 passive.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(d->stars[i]->spriteName(), i <= 3 ? "active" : "passive");
        }
        EXPECT_EQ(d->finalPanel->activeSelf(), c.finalShown) << c.star;
        // The button closes the dialog and restores the time scale in each case, but only the
        // four-star one clears the rate key and raises the ad flag.
        d->rateInStoreClicked();
        run(1.0 / 60);
        EXPECT_FALSE(h);
        EXPECT_EQ(w.time().timeScale(), 1);
        EXPECT_EQ(w.prefs().getInt(AdConstants::kRateKey, 1), c.rateKey) << c.star;
        EXPECT_EQ(AdConstants::IsAdWasShowing, c.finalShown);
        // The flag is static, so it is lowered here or the next case would start with it raised.
        AdConstants::IsAdWasShowing = false;
    }
}

TEST_F(Rating, WaitThenOkHoldsTheGameAndShowsOkAfterAboutPointEightThreeSeconds) {
    auto* root = w.createObject("IOSRate");
    auto* m = root->addComponent<IOSRateMenuSupportManager>();
    // Both texts start in the opposite state to the one expected during the wait and after it, so
    // the component itself has to switch them.
    m->txt_Loading = child(root, "Loading", false);
    m->txt_Ok = child(root, "Ok", true);
    // The wait must go on while the time scale is 0, so it cannot be measured in scaled game time.
    run(0.8);
    EXPECT_EQ(w.time().timeScale(), 0);
    EXPECT_TRUE(m->txt_Loading->activeSelf());
    run(0.1);
    EXPECT_TRUE(m->txt_Ok->activeSelf());
    EXPECT_FALSE(m->txt_Loading->activeSelf());
    m->okButtonCLicked();
    EXPECT_EQ(w.time().timeScale(), 1);
}

}  // namespace
}  // namespace parkour
