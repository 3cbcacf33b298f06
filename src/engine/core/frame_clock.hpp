#pragma once
// Where a frame's real delta comes from. Headless runs use the virtual clock:
// every frame is exactly 1/fps s and nothing waits, so a run repeats byte for
// byte. Play uses the real clock: it paces frames to the target frame rate (or
// the display's refresh rate divided by the vertical-sync count) and reports
// the wall time that really passed.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Time;

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Waits until the next frame is due; returns the real seconds it covers.
    virtual double nextFrame(const Time& time) = 0;
    // The app spent `seconds` in the background: the real clock lets them
    // pass, and the next frame starts afresh instead of covering the gap.
    virtual void away(double seconds) = 0;
    virtual bool isVirtual() const = 0;
};

class VirtualClock final : public FrameClock {
public:
    explicit VirtualClock(int fps) : frame_(1.0 / (fps > 0 ? fps : 60)) {}
    double nextFrame(const Time&) override { return frame_; }
    void away(double) override {}
    bool isVirtual() const override { return true; }

private:
    double frame_;
};

class RealClock final : public FrameClock {
public:
    using Now = std::function<double()>;        // seconds on a steady clock
    using Sleep = std::function<void(double)>;  // sleeps that many seconds

    explicit RealClock(int refreshRate, Now now = steadySeconds, Sleep sleep = sleepSeconds);
    double nextFrame(const Time& time) override;
    void away(double seconds) override;
    bool isVirtual() const override { return false; }

    // The frame interval the time settings ask for: vSyncCount > 0 follows the
    // display (refresh / count); otherwise targetFrameRate, or the refresh rate
    // when that is -1 (the platform default).
    static double frameInterval(const Time& time, int refreshRate);
    static double steadySeconds();
    static void sleepSeconds(double s);

private:
    int refreshRate_;
    Now now_;
    Sleep sleep_;
    double last_ = -1;
};

}  // namespace engine
