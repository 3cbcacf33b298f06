#pragma once
// Frame time as game code sees it. Game time follows the time scale (0 freezes
// it, and with it the fixed steps); real time never stops, not even in the
// background. The world advances these values once per frame; nothing else
// writes them.
//
// Every clock value is kept exactly, as whole ticks of 1/ticksPerSecond s:
// real time is the sum of the frames' whole-tick lengths (plus backgrounds),
// fixed steps are a whole count, and game time is a sum of segments, one per
// time-scale setting: the game time at the last scale change plus scale × the
// (capped) ticks of every frame since. Seconds are derived on reading, never
// accumulated, so 30 frames at 60 fps read exactly 0.5 s and 120,000 of them
// exactly 2000 s.

#include <cstdint>
#include <functional>

#include "engine/core/calendar.hpp"

namespace engine {

class Time {
public:
    using Ticks = std::int64_t;
    static constexpr double kFixedDeltaTime = 0.02;
    // Divides evenly into every common frame length (1/1 … 1/12, 1/15, 1/20,
    // 1/24, 1/25, 1/30, 1/60, 1/120, 1/144, 1/240 s), a millisecond, the fixed
    // step and a third of a second, and spans ten thousand years in an int64.
    static constexpr Ticks kDefaultTicksPerSecond = 27'720'000;
    // Every count stays below this, so sums of a few of them never overflow
    // (over a thousand years at the default unit). A clock at this many
    // ticks stands still.
    static constexpr Ticks kMaxTicks = Ticks{1} << 60;

    double deltaTime() const { return delta_; }
    double unscaledDeltaTime() const { return seconds(frameTicks_); }
    double time() const { return gameTicks() / static_cast<double>(ticksPerSecond_); }
    double unscaledTime() const { return seconds(unscaledTicks_); }
    double realtimeSinceStartup() const { return seconds(realTicks_); }
    double fixedDeltaTime() const { return kFixedDeltaTime; }
    double fixedTime() const { return seconds(fixedSteps_ * stepTicks_); }
    long long frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

    // ---- the exact values behind the readings, for waits and counters
    Ticks ticksPerSecond() const { return ticksPerSecond_; }
    // Game time in ticks: whole unless a time scale other than a power of two
    // has been in force.
    double gameTicks() const { return gameBase_ + timeScale_ * static_cast<double>(segmentTicks_); }
    Ticks realTicks() const { return realTicks_; }
    long long fixedStepCount() const { return fixedSteps_; }
    // A duration in whole ticks, rounded to the nearest; negative and NaN are 0,
    // and counts saturate at 2^60 ticks (over a thousand years).
    Ticks ticksFor(double seconds) const;
    // The clock's unit, set by the frame clock before the first frame. Counts
    // taken so far are converted; waits already pending are not.
    void setTicksPerSecond(Ticks ticksPerSecond);

    double timeScale() const { return timeScale_; }
    void setTimeScale(double s);
    double maximumDeltaTime() const { return seconds(maxDeltaTicks_); }
    void setMaximumDeltaTime(double s);

    // -1 means the platform default; vSyncCount 0 lets targetFrameRate rule.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps);
    int vSyncCount() const { return vSync_; }
    void setVSyncCount(int n);

    // Wall-clock local time: the clock's start instant plus the whole seconds
    // of real time since start. Headless runs start at a fixed instant so a run
    // repeats exactly.
    std::int64_t unixNow() const { return startUnix_ + realTicks_ / ticksPerSecond_; }
    DateTime localNow() const { return calendar::fromUnixSeconds(unixNow() + utcOffset_); }
    std::int64_t clockStartUnix() const { return startUnix_; }
    std::int64_t utcOffset() const { return utcOffset_; }
    void setClockStart(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds) {
        startUnix_ = unixSeconds;
        utcOffset_ = utcOffsetSeconds;
    }

    std::function<void(double)> onTimeScaleChanged;
    std::function<void(int, int)> onFrameRateChanged;  // target, vsync

private:
    friend class Runtime;
    double seconds(Ticks t) const { return static_cast<double>(t) / static_cast<double>(ticksPerSecond_); }
    // A new frame of `realDelta` seconds: frame count, real, unscaled and game time.
    void beginFrame(double realDelta);
    // The background: real time passes, nothing else.
    void addRealTime(double seconds);
    // True while game time holds another fixed step (at most the per-frame
    // cap); counts it.
    bool takeFixedStep();

    Ticks ticksPerSecond_ = kDefaultTicksPerSecond;
    Ticks stepTicks_ = kDefaultTicksPerSecond / 50;
    Ticks maxDeltaTicks_ = kDefaultTicksPerSecond / 3;
    Ticks frameTicks_ = 0, realTicks_ = 0, unscaledTicks_ = 0;
    double gameBase_ = 0;     // game ticks when the current time scale was set
    Ticks segmentTicks_ = 0;  // capped frame ticks since then
    double delta_ = 0;
    double timeScale_ = 1;
    long long frame_ = 0, fixedSteps_ = 0;
    Ticks stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = -1, vSync_ = 1;
    std::int64_t startUnix_ = 0, utcOffset_ = 0;
};

}  // namespace engine
