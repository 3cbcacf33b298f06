/*
 * Keeps the clocks in whole ticks and decides how many fixed steps a frame may run. beginFrame
 * adds the frame to the real, unscaled and game clocks and clears the step count, after which
 * takeFixedStep grants steps until game time or the cap runs out. Durations in seconds enter
 * through ticksFor, so rounding and saturation happen in one place.
 */
#include "engine/core/time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr Time::Ticks kMaxTicks = Time::kMaxTicks;

Time::Ticks saturatingAdd(Time::Ticks a, Time::Ticks b) { return std::min(a + b, kMaxTicks); }

Time::Ticks rescale(Time::Ticks t, Time::Ticks from, Time::Ticks to) {
    // Whole units and the remainder apart, so the product cannot overflow.
    const Time::Ticks whole = t / from, rest = t % from;
    if (whole > kMaxTicks / to) return kMaxTicks;
    return std::min(whole * to + rest * to / from, kMaxTicks);
}

}  // namespace

Time::Ticks Time::ticksFor(double seconds) const {
    if (!(seconds > 0)) return 0;
    const double t = std::nearbyint(seconds * static_cast<double>(ticksPerSecond_));
    // Compared before the cast, because converting an out-of-range double to an integer is
    // undefined; infinity ends here too.
    return t >= static_cast<double>(kMaxTicks) ? kMaxTicks : static_cast<Ticks>(t);
}

void Time::setTicksPerSecond(Ticks tps) {
    if (tps <= 0 || tps == ticksPerSecond_) return;
    const Ticks old = ticksPerSecond_;
    for (Ticks* t : {&frameTicks_, &realTicks_, &unscaledTicks_, &segmentTicks_, &maxDeltaTicks_})
        *t = rescale(*t, old, tps);
    gameBase_ = gameBase_ * static_cast<double>(tps) / static_cast<double>(old);
    ticksPerSecond_ = tps;
    // Needs the new ticksPerSecond_, which ticksFor reads. At 10 ticks a second 0.2 rounds to 0,
    // and the floor of 1 keeps takeFixedStep from dividing by zero.
    stepTicks_ = std::max<Ticks>(1, ticksFor(kFixedDeltaTime));
    maxDeltaTicks_ = std::max(maxDeltaTicks_, stepTicks_);
}

void Time::setTimeScale(double s) {
    if (!(s >= 0) || !std::isfinite(s)) s = 0;
    if (s == timeScale_) return;
    // Close the segment of the old scale; the new one starts from here.
    gameBase_ = gameTicks();
    // Cleared only after gameTicks() has read it: 100 ticks at scale 1, then 50 at 0.5, give 100 +
    // 25 = 125.
    segmentTicks_ = 0;
    timeScale_ = s;
    if (onTimeScaleChanged) onTimeScaleChanged(s);
}

void Time::setMaximumDeltaTime(double s) { maxDeltaTicks_ = std::max(ticksFor(s), stepTicks_); }

void Time::setTargetFrameRate(int fps) {
    if (fps == targetFrameRate_) return;
    targetFrameRate_ = fps;
    if (onFrameRateChanged) onFrameRateChanged(targetFrameRate_, vSync_);
}

void Time::setVSyncCount(int n) {
    if (n < 0) n = 0;
    if (n == vSync_) return;
    vSync_ = n;
    if (onFrameRateChanged) onFrameRateChanged(targetFrameRate_, vSync_);
}

void Time::beginFrame(double realDelta) {
    ++frame_;
    frameTicks_ = ticksFor(realDelta);
    realTicks_ = saturatingAdd(realTicks_, frameTicks_);
    unscaledTicks_ = saturatingAdd(unscaledTicks_, frameTicks_);
    const Ticks capped = std::min(frameTicks_, maxDeltaTicks_);
    // Only game time is capped: by default a 1 s frame advances it by a third of a second.
    segmentTicks_ = saturatingAdd(segmentTicks_, capped);
    delta_ = timeScale_ * seconds(capped);
    stepsThisFrame_ = 0;
}

void Time::addRealTime(double s) { realTicks_ = saturatingAdd(realTicks_, ticksFor(s)); }

bool Time::takeFixedStep() {
    // As many steps as game time has covered, at most the frame's cap (a
    // time scale above 1 catches up over the next frames).
    const Ticks cap = maxDeltaTicks_ / stepTicks_ + 1;
    // With the defaults the cap is 9,240,000 / 554,400 + 1 = 17 steps.
    if (stepsThisFrame_ >= cap) return false;
    if (static_cast<double>(fixedSteps_ + 1) * static_cast<double>(stepTicks_) > gameTicks()) return false;
    ++fixedSteps_;
    ++stepsThisFrame_;
    return true;
}

}  // namespace engine
