// The virtual clock counts whole frames and whole fixed steps: readings are
// exact at every frame rate, over long runs, across long backgrounds and
// through time-scale changes.

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frame_clock.hpp"
#include "engine/world/world.hpp"

namespace engine::test {
namespace {

struct Counter : Component {
    long long fixed = 0, updates = 0;
    // Frame numbers on which the waits ended; -1 means the wait has not ended, as frame counts are
    // never negative.
    long long gameWaitEnded = -1, realWaitEnded = -1;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++updates; }
    Routine waitGame(double s) {
        co_await WaitForSeconds(s);
        // Runs when the wait resumes, so this is the frame that released it, not the one that
        // started it.
        gameWaitEnded = world().time().frameCount();
    }
    Routine waitReal(double s) {
        co_await WaitForSecondsRealtime(s);
        realWaitEnded = world().time().frameCount();
    }
};

// A world driven by the virtual clock, as a headless run drives it.
struct Clocked {
    explicit Clocked(int fps) : clock(fps) {
        // The clock and the world must count in the same unit before the first frame, since
        // nextFrame hands the world lengths made for that tick rate.
        w.time().setTicksPerSecond(clock.ticksPerSecond());
        counter = w.createObject("Counter")->addComponent<Counter>();
    }
    void frames(long long n) {
        for (long long i = 0; i < n; ++i) w.frame(clock.nextFrame(w.time()));
    }
    VirtualClock clock;
    World w;
    Counter* counter = nullptr;
};

struct Rate {
    int fps;
    // Frames a 0.5 s wait takes: game frames are capped at 1/3 s, so at 1 fps
    // game time moves a third of a second a frame.
    long long gameWaitFrames, realWaitFrames;
};

class AtEveryRate : public ::testing::TestWithParam<Rate> {};

TEST_P(AtEveryRate, AnHourIsExactlyItsFramesAndFixedSteps) {
    const int fps = GetParam().fps;
    Clocked c(fps);
    const long long frames = 3600LL * fps;
    c.frames(frames);
    const Time& t = c.w.time();
    EXPECT_EQ(t.frameCount(), frames);
    // Compared for equality, with no tolerance: a clock that summed rounded frame lengths would
    // drift over an hour, which is 3.6 million frames at 1000 fps.
    EXPECT_EQ(t.realtimeSinceStartup(), 3600.0);
    EXPECT_EQ(t.unscaledTime(), 3600.0);
    // Below 3 fps a frame is longer than the cap of 1/3 s, so at 1 fps an hour holds 3600 / 3 =
    // 1200 s of game time and 60000 fixed steps.
    const double game = fps >= 3 ? 3600.0 : 3600.0 * fps / 3;
    EXPECT_EQ(t.time(), game);
    // game time / 0.02 s, whole steps, each with its callback
    const long long steps = std::llround(game * 50);
    EXPECT_EQ(t.fixedStepCount(), steps);
    EXPECT_EQ(c.counter->fixed, steps);
    EXPECT_EQ(t.fixedTime(), game);
    EXPECT_EQ(c.counter->updates, frames);
}

TEST_P(AtEveryRate, HalfSecondWaitsResumeOnTheFrameTheRuleSays) {
    const Rate r = GetParam();
    Clocked c(r.fps);
    c.frames(7);  // off the second boundaries
    (void)c.counter->startRoutine(c.counter->waitGame(0.5));
    (void)c.counter->startRoutine(c.counter->waitReal(0.5));
    // The sum of both waits is more than either needs, so both have ended by the checks.
    c.frames(r.gameWaitFrames + r.realWaitFrames);
    EXPECT_EQ(c.counter->gameWaitEnded, 7 + r.gameWaitFrames);
    EXPECT_EQ(c.counter->realWaitEnded, 7 + r.realWaitFrames);
    // Only an even rate has a whole number of frames in half a second, such as 15 at 30 fps.
    if (r.fps % 2 == 0) {
        Clocked half(r.fps);
        half.frames(r.fps / 2);
        EXPECT_EQ(half.w.time().realtimeSinceStartup(), 0.5);
        EXPECT_EQ(half.w.time().time(), 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Fps, AtEveryRate,
                         ::testing::Values(Rate{1, 2, 1}, Rate{7, 4, 4}, Rate{30, 15, 15}, Rate{60, 30, 30},
                                           Rate{120, 60, 60}, Rate{1000, 500, 500}),
                         [](const auto& info) { return "fps" + std::to_string(info.param.fps); });

TEST(VirtualClock, AYearInTheBackgroundThenOneSecondIsSixtyFramesAndWholeSeconds) {
    Clocked c(60);
    c.w.time().setClockStart(1767258000, 0);  // 2026-01-01 09:00:00
    c.frames(60);
    c.w.setApplicationPaused(true);
    c.w.advanceRealTime(365.0 * 86400);
    c.w.setApplicationPaused(false);
    // Taken after the background year, so the loop measures one foreground second in whole ticks;
    // leftover time from the jump would change the count of 60.
    const Time::Ticks before = c.w.time().realTicks();
    long long frames = 0;
    while (c.w.time().realTicks() - before < c.w.time().ticksFor(1.0)) {
        c.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    // One second before the background, a year in it and one second after. Game time below has
    // only the two seconds of frames.
    EXPECT_EQ(c.w.time().realtimeSinceStartup(), 365.0 * 86400 + 2);
    EXPECT_EQ(c.w.time().time(), 2.0) << "game time stood still in the background";
    const DateTime now = c.w.time().localNow();
    // 2026 has 365 days, so the date lands on the same day and hour a year later, plus the two
    // seconds of frames.
    EXPECT_EQ((std::array{now.year, now.month, now.day, now.hour, now.minute, now.second}),
              (std::array{2027, 1, 1, 9, 0, 2}));
}

// Segments of (time scale, frames) at 60 fps, and where game time and the
// fixed steps stand after them.
struct ScaleCase {
    const char* name;
    std::vector<std::pair<double, int>> segments;
    double gameTime;
    // Game time times 50, as a fixed step is 0.02 s: 1.5 s gives 75.
    long long steps;
};

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, GameTimeAndFixedStepsStayExact) {
    const ScaleCase& sc = GetParam();
    Clocked c(60);
    long long frames = 0;
    for (auto [scale, n] : sc.segments) {
        c.w.time().setTimeScale(scale);
        c.frames(n);
        frames += n;
    }
    const Time& t = c.w.time();
    // Equality is meant here too. In the 0.3 case, 100 frames at 60 fps add 0.5 s although 0.3 has
    // no exact binary form, so any rounding left to build up would show.
    EXPECT_EQ(t.time(), sc.gameTime);
    EXPECT_EQ(t.fixedStepCount(), sc.steps);
    EXPECT_EQ(t.realtimeSinceStartup(), frames / 60.0) << "real time ignores the scale";
    EXPECT_EQ(c.counter->updates, frames) << "frames run at every scale";
}

INSTANTIATE_TEST_SUITE_P(
    Segments, TimeScale,
    ::testing::Values(ScaleCase{"frozen", {{0, 600}}, 0.0, 0},
                      ScaleCase{"half", {{0.5, 120}}, 1.0, 50},
                      ScaleCase{"one_then_half", {{1, 60}, {0.5, 60}}, 1.5, 75},
                      ScaleCase{"pause_in_the_middle", {{1, 30}, {0, 100}, {1, 30}}, 1.0, 50},
                      ScaleCase{"a_third_of_a_tenth", {{1, 60}, {0.3, 100}}, 1.5, 75},
                      ScaleCase{"double", {{2, 60}}, 2.0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualClock, AtTimeScaleZeroGameWaitsNeverEndAndRealWaitsDo) {
    Clocked c(60);
    c.frames(1);
    c.w.time().setTimeScale(0);
    (void)c.counter->startRoutine(c.counter->waitGame(0.5));
    (void)c.counter->startRoutine(c.counter->waitReal(0.5));
    c.frames(600);
    EXPECT_EQ(c.counter->gameWaitEnded, -1);
    // Started after frame 1 and 30 frames long at 60 fps, so it ends on frame 31 although game
    // time is frozen.
    EXPECT_EQ(c.counter->realWaitEnded, 31);
    EXPECT_EQ(c.w.time().deltaTime(), 0.0);
    c.w.time().setTimeScale(0.5);
    c.frames(60);
    // The game wait was held, not lost: it started at frame 1, saw no game time up to frame 601,
    // and then needs its full half second at 1/120 s a frame.
    EXPECT_EQ(c.counter->gameWaitEnded, 601 + 60) << "half speed: 60 frames for half a second";
}

TEST(VirtualClock, UnitChangesKeepWhatWasCounted) {
    Time t;
    t.setTicksPerSecond(180'000);
    EXPECT_EQ(t.ticksFor(0.5), 90'000);
    // Negative and NaN lengths become zero ticks, and huge ones stop at 2 to the power of 60
    // instead of overflowing.
    EXPECT_EQ(t.ticksFor(-1), 0);
    EXPECT_EQ(t.ticksFor(std::nan("")), 0);
    EXPECT_EQ(t.ticksFor(1e300), Time::Ticks{1} << 60) << "saturates";
    World w;
    w.time().setTicksPerSecond(180'000);
    // A quarter second is under the 1/3 s cap on game frames, so real and game time advance alike.
    // Both must still read 0.25 after the unit changes, which means the stored counts are
    // converted and not just reinterpreted.
    w.frame(0.25);
    w.time().setTicksPerSecond(Time::kDefaultTicksPerSecond);
    EXPECT_EQ(w.time().realtimeSinceStartup(), 0.25);
    EXPECT_EQ(w.time().time(), 0.25);
}

}  // namespace
}  // namespace engine::test
