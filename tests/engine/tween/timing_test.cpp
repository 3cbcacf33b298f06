#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/world/world.hpp"
#include "engine/tween/tween_manager.hpp"
#include "tween_clock.hpp"

namespace engine::test {
namespace {

struct DelayCase {
    double delay;
    double frameDelta;
    int expectedFrame;  // 1-based frame whose tween pass runs the call
};

std::ostream& operator<<(std::ostream& os, const DelayCase& c) {
    return os << c.delay << " s at " << c.frameDelta << " s/frame -> frame " << c.expectedFrame;
}

class DelayedCallAtTimeScaleZero : public ::testing::TestWithParam<DelayCase> {};

// The ad-break overlay sets the time scale to 0 and schedules its own close
// with a delayed call: it must count real time and fire on the exact frame
// at which that much real time has passed, not a frame late from rounding.
TEST_P(DelayedCallAtTimeScaleZero, FiresOnTheFrameWhereRealTimeReachesTheDelay) {
    const DelayCase c = GetParam();
    World world;
    world.time().setTimeScale(0);
    int firedAt = 0;
    world.tweens().delayedCall(c.delay, [&] { firedAt = static_cast<int>(world.time().frameCount()); });
    for (int i = 0; i < c.expectedFrame + 5 && firedAt == 0; ++i) world.frame(c.frameDelta);
    EXPECT_EQ(firedAt, c.expectedFrame);
    EXPECT_EQ(world.time().time(), 0.0);  // game time really stood still
}

INSTANTIATE_TEST_SUITE_P(Table, DelayedCallAtTimeScaleZero,
                         ::testing::Values(DelayCase{0.0, 1.0 / 60, 1},    // zero: the next pass
                                           DelayCase{0.1, 0.1, 1},         //
                                           DelayCase{0.5, 0.1, 5},         // 0.1 summed five times
                                           DelayCase{0.3, 0.1, 3},         // 0.1+0.1+0.1 > 0.3 in double
                                           DelayCase{1.0, 1.0 / 60, 60},   // sixty 1/60 frames
                                           DelayCase{0.5, 1.0 / 30, 15},   //
                                           DelayCase{0.25, 0.1, 3},        // never early
                                           DelayCase{2.0, 0.5, 4}));

TEST(DelayedCall, FiresOnceAndItsHandleThenReadsInactive) {
    TweenClock clock;
    int calls = 0;
    TweenHandle h = clock.tweens.delayedCall(0.2, [&] { ++calls; });
    EXPECT_TRUE(h.isActive());
    clock.run(10, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(clock.tweens.activeCount(), 0u);
}

TEST(DelayedCall, MadeInsideATweenPassWithZeroDelayFiresInTheNextPass) {
    TweenClock clock;
    std::vector<int> log;
    clock.tweens.delayedCall(0, [&] {
        log.push_back(clock.frames);
        clock.tweens.delayedCall(0, [&] { log.push_back(clock.frames); });
    });
    clock.run(3, 0.016);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(DelayedCall, CanBeMadeToFollowGameTime) {
    TweenClock clock;
    clock.timeScale = 0;
    int calls = 0;
    clock.tweens.delayedCall(0.1, [&] { ++calls; }).setUpdate(false);
    clock.run(20, 0.1);
    EXPECT_EQ(calls, 0);
    clock.timeScale = 1;
    clock.step(0.1);
    EXPECT_EQ(calls, 1);
}

// A tween follows game time unless told otherwise: at half speed a 1 s fill
// is half way after 1 s of real time, while a pause-menu tween set to
// independent update is done.
TEST(TweenClockMode, ScaledByDefaultIndependentWhenAsked) {
    TweenClock clock;
    clock.timeScale = 0.5;
    float scaled = -1, independent = -1;
    clock.tweens.fromTo(0, 1, [&](float v) { scaled = v; }, 1.0).setEase(Ease::Linear);
    clock.tweens.fromTo(0, 1, [&](float v) { independent = v; }, 1.0).setEase(Ease::Linear).setUpdate(true);
    clock.run(10, 0.1);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);
    EXPECT_EQ(independent, 1.0f);

    clock.timeScale = 0;
    clock.run(10, 0.1);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);  // frozen with the game
}

TEST(TweenTiming, DelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    TweenClock clock;
    float value = 5;
    int starts = 0;
    clock.tweens.to([&] { return value; }, [&](float v) { value = v; }, 10, 1.0)
        .setEase(Ease::Linear)
        .setDelay(0.5)
        .onStart([&] { ++starts; });
    clock.run(4, 0.1);  // 0.4 s: still waiting
    EXPECT_EQ(starts, 0);
    value = 8;  // moved by someone else before the tween began
    clock.step(0.1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 8.0f);  // starts from where it stands now
    clock.run(5, 0.1);
    EXPECT_NEAR(value, 9.0f, 1e-5f);
    clock.run(5, 0.1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(starts, 1);
}

// Frame deltas that never add up to the duration exactly, and an ease that
// overshoots: the last value written must still be the end value bit for bit,
// and onComplete must see it.
TEST(TweenTiming, FinalValueIsExactAndSetBeforeOnComplete) {
    TweenClock clock;
    float value = 0;
    float seenAtComplete = -1;
    int completes = 0;
    clock.tweens.fromTo(0.1f, 0.7f, [&](float v) { value = v; }, 0.37)
        .setEase(Ease::OutBack)
        .onComplete([&] {
            ++completes;
            seenAtComplete = value;
        });
    clock.run(100, 1.0 / 60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(seenAtComplete, 0.7f);
}

struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> expected;  // value after each 0.5 s frame
};

class Loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loops, ValuesPerFrameAndExactEnd) {
    const LoopCase c = GetParam();
    TweenClock clock;
    float value = -1;
    int completes = 0;
    clock.tweens.fromTo(0, 1, [&](float v) { value = v; }, 1.0)
        .setEase(Ease::Linear)
        .setLoops(c.loops, c.type)
        .onComplete([&] { ++completes; });
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        clock.step(0.5);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(completes, c.loops > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    ::testing::Values(LoopCase{LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
                      LoopCase{LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},  // ends back at the start
                      LoopCase{LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
                      LoopCase{LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}}));

TEST(TweenTiming, PausedTweenHoldsAndResumesWhereItWas) {
    TweenClock clock;
    float value = 0;
    TweenHandle h = clock.tweens.fromTo(0, 1, [&](float v) { value = v; }, 1.0).setEase(Ease::Linear);
    clock.run(3, 0.1);
    h.pause();
    EXPECT_TRUE(h.isActive());
    EXPECT_FALSE(h.isPlaying());
    clock.run(20, 0.1);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    h.play();
    clock.run(2, 0.1);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST(TweenTiming, KillWithCompleteJumpsToTheEndOnce) {
    TweenClock clock;
    float value = 0;
    int completes = 0;
    TweenHandle h = clock.tweens.fromTo(0, 4, [&](float v) { value = v; }, 1.0).onComplete([&] { ++completes; });
    clock.step(0.1);
    h.kill(true);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.isActive());
    clock.run(20, 0.1);
    h.kill(true);
    EXPECT_EQ(completes, 1);

    // A plain kill stops where it is and never completes.
    TweenHandle k = clock.tweens.fromTo(0, 4, [&](float v) { value = v; }, 1.0).onComplete([&] { ++completes; });
    clock.step(0.1);
    const float stoppedAt = value;
    k.kill();
    clock.run(20, 0.1);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace engine::test
