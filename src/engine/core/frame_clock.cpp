/*
 * Paces frames on a steady clock by sleeping until one interval after the previous frame, then
 * reports the time that really passed. Clock and sleep are injected functions, so pacing can run
 * without real waiting.
 */
#include "engine/core/frame_clock.hpp"

#include <algorithm>
#include <thread>

#include "engine/core/time.hpp"

namespace engine {

RealClock::RealClock(int refreshRate, Now now, Sleep sleep)
    : refreshRate_(refreshRate > 0 ? refreshRate : 60), now_(std::move(now)), sleep_(std::move(sleep)) {}

double RealClock::frameInterval(const Time& time, int refreshRate) {
    if (refreshRate <= 0) refreshRate = 60;
    // A count of 2 at 60 Hz gives 1/30 s.
    if (time.vSyncCount() > 0) return static_cast<double>(time.vSyncCount()) / refreshRate;
    if (time.targetFrameRate() > 0) return 1.0 / time.targetFrameRate();
    return 1.0 / refreshRate;
}

double RealClock::nextFrame(const Time& time) {
    double now = now_();
    if (last_ < 0) {
        // The first frame covers one interval, as if the app had been waiting for it.
        last_ = now - frameInterval(time, refreshRate_);
    }
    double due = last_ + frameInterval(time, refreshRate_);
    if (now < due && !(displayPaced_ && time.vSyncCount() > 0)) {
        sleep_(due - now);
        // A sleep may return early; taking the later time keeps the delta at one interval or more.
        now = std::max(now_(), due);
    }
    double delta = now - last_;
    // Late frames are not made up: the next interval counts from here.
    last_ = now;
    return delta;
}

void RealClock::away(double seconds) {
    if (seconds > 0) sleep_(seconds);
    // Negative marks that there is no previous frame, so the next delta leaves out the absence.
    last_ = -1;
}

double RealClock::steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::sleepSeconds(double s) {
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

}  // namespace engine
