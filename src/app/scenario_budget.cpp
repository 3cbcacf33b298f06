/*
 * Adds up the work and clock ticks a scenario's steps can ask for and refuses totals over the
 * limits. checkScenarioDemand calls demandOf, which asks each step's table entry for its RunDemand
 * and sums them. Counts are 128 bits wide and stop at kSaturated, so a huge total stays huge
 * instead of wrapping to a small one that would pass.
 */
#include "app/scenario_budget.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/scenario.hpp"
#include "engine/core/time.hpp"

namespace parkour::app {

namespace {

using Count = RunDemand::Count;

// Far above both limits and far below the type's end, so sums and products of
// a few saturated counts stay put.
constexpr Count kSaturated = Count{1} << 120;

Count saturatingAdd(Count a, Count b) { return std::min(a + b, kSaturated); }
Count saturatingMul(Count a, Count b) {
    if (a == 0 || b == 0) return 0;
    // Dividing first tells whether the product would pass the cap without computing it, as a * b
    // could wrap even in 128 bits.
    return a > kSaturated / b ? kSaturated : a * b;
}

// As engine::Time::ticksFor rounds a duration, without its cap.
Count ticksFor(double seconds, const ClockUnits& u) {
    // Written as a negation so that NaN also counts as no time, along with zero and negatives.
    if (!(seconds > 0)) return 0;
    const long double t = std::nearbyint(static_cast<long double>(seconds) * u.ticksPerSecond);
    // The comparison must come before the cast: converting a value the integer type can't hold,
    // such as infinity, is undefined.
    return t >= static_cast<long double>(kSaturated) ? kSaturated : static_cast<Count>(t);
}

std::string secondsText(long double s) {
    char buf[64];
    if (s >= 10) std::snprintf(buf, sizeof buf, "%.0Lf", s);
    else std::snprintf(buf, sizeof buf, "%.3Lf", s);
    return buf;
}

std::string yearsText(long double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0Lf", seconds / (365.25L * 86400));
    return buf;
}

}  // namespace

RunDemand RunDemand::framesFor(double seconds, const ClockUnits& u) {
    const Count frame = static_cast<Count>(std::max<std::int64_t>(u.frameTicks, 1));
    // Rounds up to whole frames. With 1000 ticks a second and 16-tick frames, 0.1 s is 100 ticks,
    // so (100 + 15) / 16 = 7 frames, giving 8 units of work (the step and its frames) and 112
    // ticks.
    const Count frames = (ticksFor(seconds, u) + frame - 1) / frame;
    return RunDemand(saturatingAdd(1, frames), saturatingMul(frames, frame));
}

RunDemand RunDemand::timeFor(double seconds, const ClockUnits& u) { return RunDemand(1, ticksFor(seconds, u)); }

RunDemand& RunDemand::operator+=(const RunDemand& o) {
    work_ = saturatingAdd(work_, o.work_);
    ticks_ = saturatingAdd(ticks_, o.ticks_);
    return *this;
}

RunDemand RunDemand::times(std::uint64_t n) const { return RunDemand(saturatingMul(work_, n), saturatingMul(ticks_, n)); }

RunDemand demandOf(std::span<const Step> steps, const ClockUnits& u) {
    RunDemand total = RunDemand::steps(0);
    // A step without a table entry, or whose entry has no demand function, counts as one step that
    // takes no time.
    for (const Step& s : steps) total += s.type && s.type->demand ? s.type->demand(s, u) : RunDemand::steps(1);
    return total;
}

std::string groupedDigits(Count n) {
    std::string digits;
    // A do loop, so that 0 still yields one digit.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    // Goes from right to left, so an inserted comma never shifts the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

engine::Status checkScenarioDemand(const Scenario& scenario, const ClockUnits& u, int fps) {
    const RunDemand d = demandOf(scenario.steps, u);
    const auto more = [](Count n) { return n >= kSaturated ? "more than " + groupedDigits(kSaturated) : groupedDigits(n); };
    if (d.work() > kMaxRunWork)
        return engine::Error{scenario.file + ": the steps ask for up to " + more(d.work()) +
                             " steps and frames, repeats multiplied out, more than the " + groupedDigits(kMaxRunWork) +
                             " a run may do; split the scenario or shorten its repeats"};
    const Count limit = static_cast<Count>(engine::Time::kMaxTicks);
    // Reaching the tick limit is already too much, whereas work may equal kMaxRunWork exactly.
    if (d.ticks() >= limit) {
        const long double tps = static_cast<long double>(u.ticksPerSecond);
        const long double asked = static_cast<long double>(d.ticks()) / tps, most = static_cast<long double>(limit) / tps;
        return engine::Error{scenario.file + ": the steps ask for up to " +
                             (d.ticks() >= kSaturated ? std::string("an endless") : secondsText(asked) + " s (" + yearsText(asked) + " years) of") +
                             " real time, more than the run's clock can count at " + std::to_string(fps) + " fps (" +
                             secondsText(most) + " s, " + yearsText(most) + " years)"};
    }
    return {};
}

}  // namespace parkour::app
