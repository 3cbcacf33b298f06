/*
 * Turns the engine clock into integer tick stamps, compares them by difference, and computes
 * capped doubling retry delays.
 */
#include "ads/layer/ad_timing.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace parkour {

AdTime AdTime::Now(const engine::Time& time) {
    const std::int64_t localStart = time.clockStartUnix() + time.utcOffset();
    return AdTime(localStart * time.ticksPerSecond() + time.realTicks());
}

bool AdTime::HasPassed(const engine::Time& time, double seconds) const {
    return Now(time).ticks_ - ticks_ >= time.ticksFor(seconds);
}

// The clamp bounds the shift: attempt 3 gives 8, attempt 9 gives 64.
double RetryDelaySeconds(int attempt) { return static_cast<double>(1 << std::clamp(attempt, 0, 6)); }

}  // namespace parkour
