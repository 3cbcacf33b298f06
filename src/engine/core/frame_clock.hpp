#pragma once
// Where a frame's real delta comes from. Headless runs use the virtual clock:
// every frame is exactly 1/fps s and nothing waits, so a run repeats byte for
// byte. Play uses the real clock: it paces frames to the target frame rate (or
// the display's refresh rate divided by the vertical-sync count) and reports
// the wall time that really passed.

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/core/time.hpp"

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Waits until the next frame is due; returns the real seconds it covers.
    virtual double nextFrame(const Time& time) = 0;
    // The app spent `seconds` in the background: the real clock lets them
    // pass, and the next frame starts afresh instead of covering the gap.
    virtual void away(double seconds) = 0;
    // The app is back after time that has already passed (the player really
    // was away): nothing to wait, the next frame starts afresh.
    virtual void resumed() {}
    virtual bool isVirtual() const = 0;
    // The display's vertical sync waits for the refresh itself (a window whose
    // swap interval took): a clock then leaves vSyncCount's pacing to it, as
    // waiting twice could miss a refresh and halve the frame rate.
    virtual void setDisplayPaced(bool) {}
    // The unit the world counts time in while this clock drives it.
    virtual Time::Ticks ticksPerSecond() const { return Time::kDefaultTicksPerSecond; }
};

class VirtualClock final : public FrameClock {
public:
    explicit VirtualClock(int fps) : fps_(fps > 0 ? fps : 60) {}
    double nextFrame(const Time&) override { return 1.0 / fps_; }
    void away(double) override {}
    bool isVirtual() const override { return true; }
    // A frame is exactly 3000 ticks at every fps, and a millisecond, the fixed
    // step and the default cap of a frame's game delta (1/3 s) are whole too.
    Time::Ticks ticksPerSecond() const override { return Time::Ticks{3000} * fps_; }

private:
    int fps_;
};

class RealClock final : public FrameClock {
public:
    using Now = std::function<double()>;        // seconds on a steady clock
    using Sleep = std::function<void(double)>;  // sleeps that many seconds

    explicit RealClock(int refreshRate, Now now = steadySeconds, Sleep sleep = sleepSeconds);
    double nextFrame(const Time& time) override;
    void away(double seconds) override;
    void resumed() override { last_ = -1; }
    bool isVirtual() const override { return false; }
    void setDisplayPaced(bool paced) override { displayPaced_ = paced; }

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
    bool displayPaced_ = false;
};

}  // namespace engine
