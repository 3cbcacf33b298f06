#pragma once
// Frame time as game code sees it. Game time follows the time scale (0 freezes
// it, and with it the fixed steps); real time never stops, not even in the
// background. The world advances these values once per frame; nothing else
// writes them.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// A civil date and time, as the clock's local time gives it.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 Sunday
    int dayOfYear = 1;  // 1-based
};

DateTime toDateTime(std::int64_t unixSeconds);

class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;

    double deltaTime() const { return delta_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    double fixedDeltaTime() const { return fixedDelta_; }
    double fixedTime() const { return fixedTime_; }
    long long frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

    double timeScale() const { return timeScale_; }
    void setTimeScale(double s);
    double maximumDeltaTime() const { return maxDelta_; }
    void setMaximumDeltaTime(double s) { maxDelta_ = s > fixedDelta_ ? s : fixedDelta_; }

    // -1 means the platform default; vSyncCount 0 lets targetFrameRate rule.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps);
    int vSyncCount() const { return vSync_; }
    void setVSyncCount(int n);

    // Wall-clock local time: the clock's start instant plus real time since
    // start. Headless runs start at a fixed instant so a run repeats exactly.
    std::int64_t unixNow() const { return startUnix_ + static_cast<std::int64_t>(realtime_); }
    DateTime localNow() const { return toDateTime(unixNow() + utcOffset_); }
    void setClockStart(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds) {
        startUnix_ = unixSeconds;
        utcOffset_ = utcOffsetSeconds;
    }

    std::function<void(double)> onTimeScaleChanged;
    std::function<void(int, int)> onFrameRateChanged;  // target, vsync

private:
    friend class Runtime;
    double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, realtime_ = 0;
    double fixedDelta_ = kFixedDeltaTime, fixedTime_ = 0, accumulator_ = 0;
    double timeScale_ = 1, maxDelta_ = 1.0 / 3.0;
    long long frame_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = -1, vSync_ = 1;
    std::int64_t startUnix_ = 0, utcOffset_ = 0;
};

}  // namespace engine
