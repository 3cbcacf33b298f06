#include <gtest/gtest.h>

#include "support/frame.hpp"

#include "engine/world/world.hpp"
#include "engine/ui/image.hpp"
#include "shell/splash_image_fade_switcher.hpp"
#include "support/warnings.hpp"

namespace parkour {
namespace {

using test_support::kFrame;

// The tests compare sprites by name; the path is just text here.
engine::SpriteRef sprite(const std::string& name) {
    return std::make_shared<engine::Sprite>(engine::Sprite{"sprites/" + name + ".png", name, 4, 4});
}

struct SplashTest : ::testing::Test {
    engine::World w;
    engine::GameObject* splashObject = nullptr;
    engine::Image* image = nullptr;
    std::vector<std::string> warnings;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
        splashObject = w.createObject("Splash");
        image = splashObject->addComponent<engine::Image>();
    }
    // The switcher is added inactive so fields can be set before it wakes, as a scene does.
    SplashImageFadeSwitcher* addSwitcher(int sprites, float fade = 0.5f) {
        splashObject->setActive(false);
        auto* s = splashObject->addComponent<SplashImageFadeSwitcher>();
        s->loadingImage = engine::Handle<engine::Image>(image);
        for (int i = 0; i < sprites; ++i) s->backgroundSprites.push_back(sprite("s" + std::to_string(i)));
        s->fadeDuration = fade;
        splashObject->setActive(true);
        return s;
    }
    void runTo(double t) {
        while (w.time().time() + 1e-9 < t) w.frame(kFrame);
    }
    std::string shown() const { return image->sprite ? image->sprite->name : ""; }
};

TEST_F(SplashTest, ThreePicturesCycleInOrderWithTheDefaultTimings) {
    addSwitcher(3);
    EXPECT_EQ(shown(), "s0");
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // Each picture: 2 s held, 0.5 s out, next 0.5 s in, so switches at 2.5, 5.5, 8.5 ...
    const char* expected[] = {"s0", "s1", "s2", "s0", "s1"};
    // Samples fall at 1, 4, 7, 10 and 13 s, in the middle of a hold, where a frame of drift cannot
    // change the picture or its alpha.
    for (int k = 0; k < 5; ++k) {
        runTo(1.0 + 3.0 * k);
        EXPECT_EQ(shown(), expected[k]) << "at " << w.time().time();
        EXPECT_FLOAT_EQ(image->color.a, 1.0f);
        EXPECT_EQ(image->color.r, 1.0f);
    }
}

TEST_F(SplashTest, FadeOutIsUnderWayAtThreeSeconds) {
    addSwitcher(3);
    // Halfway through the fade-out from 2.0 to 2.5 s. One frame moves alpha by about 0.033, so the
    // tolerance of 0.05 allows a drift of one frame.
    runTo(2.25);
    EXPECT_EQ(shown(), "s0");
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    runTo(2.75);
    EXPECT_EQ(shown(), "s1");
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
}

// Without fades a picture lasts just its 2 s hold, so the switches come at 2 and 4 s, and the
// second one wraps the index back to the first sprite.
TEST_F(SplashTest, ZeroFadeSwapsAtOnce) {
    auto* s = addSwitcher(2, 0.0f);
    runTo(2.0);
    EXPECT_EQ(shown(), "s1");
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(s->currentIndex, 1);
    runTo(4.0);
    EXPECT_EQ(shown(), "s0");
}

TEST_F(SplashTest, SingleSpriteFadesOutAndBackIn) {
    addSwitcher(1);
    runTo(2.5);
    EXPECT_EQ(shown(), "s0");
    EXPECT_LT(image->color.a, 0.1f);
    runTo(3.1);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

// Mid fade, switched off by deactivating the object or by disabling only the
// component: either way switching back on starts at the first picture with a
// fresh hold, and no fade left over from before goes on swapping pictures.
TEST_F(SplashTest, SwitchingOffMidFadeRestartsFromTheFirstPictureWithAFreshHold) {
    for (bool objectToo : {true, false}) {
        SCOPED_TRACE(objectToo ? "object deactivated" : "component disabled");
        SetUp();
        auto* s = addSwitcher(3);
        const double t0 = w.time().time();
        auto off = [&](bool on) { objectToo ? splashObject->setActive(on) : s->setEnabled(on); };
        runTo(t0 + 2.25);  // mid fade-out of the first picture
        off(false);
        EXPECT_FALSE(s->switchCoroutine.valid());
        runTo(t0 + 4.0);
        off(true);
        EXPECT_EQ(shown(), "s0");
        EXPECT_FLOAT_EQ(image->color.a, 1.0f);
        runTo(t0 + 5.9);  // 1.9 s later: still held
        EXPECT_EQ(shown(), "s0");
        EXPECT_FLOAT_EQ(image->color.a, 1.0f);
        runTo(t0 + 6.25);
        EXPECT_LT(image->color.a, 1.0f);
        EXPECT_EQ(shown(), "s0");
    }
}

TEST_F(SplashTest, DisablingTheComponentStopsTheLoop) {
    auto* s = addSwitcher(3);
    s->setEnabled(false);
    // A running loop would show s2 by now, after switches at 2.5 and 5.5 s, so s0 proves that it
    // stopped.
    runTo(6.0);
    EXPECT_EQ(shown(), "s0");
    EXPECT_FALSE(s->switchCoroutine.valid());
}

TEST_F(SplashTest, MissingImageOrSpritesWarnsAndStaysStill) {
    splashObject->setActive(false);
    auto* s = splashObject->addComponent<SplashImageFadeSwitcher>();
    splashObject->setActive(true);  // no image, no sprites
    // The whole list is compared, so a second warning would fail the test as well.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Assign Image and Sprites in the inspector!"}));
    EXPECT_FALSE(s->switchCoroutine.valid());
    runTo(3.0);
    EXPECT_EQ(image->sprite, nullptr);
}

}  // namespace
}  // namespace parkour
