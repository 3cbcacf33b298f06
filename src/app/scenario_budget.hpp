#pragma once
// What a scenario can ask of a run at most, added up before it runs: the
// steps it performs and the frames it runs (repeats multiplied out), and the
// real time it passes (frames, waits' timeouts and backgrounds). A scenario
// that asks for more work than a run may do, or for more time than the clock
// can count, is refused (exit 2) instead of running for ever: nested repeats
// of instant steps could ask for 10^20 of them, and past 2^60 ticks the real
// clock stands still, so a wait on it would never end.

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/result.hpp"

namespace parkour::app {

struct Scenario;
struct Step;

// Steps and frames a run may do: about 193 days of frames at 60 fps, far
// above any test (the largest shipped one, the two-hour ad soak, asks for
// about 60,000; a day of frames at 1000 fps is 86 million). A billion
// instant steps end within hours, so the cap refuses only what no test means.
inline constexpr std::uint64_t kMaxRunWork = 1'000'000'000;

// The clock's units: ticks a second and a frame's length in ticks.
struct ClockUnits {
    std::int64_t ticksPerSecond = 0;
    std::int64_t frameTicks = 0;
};

// Counts that saturate far above either limit instead of wrapping.
class RunDemand {
public:
    __extension__ typedef unsigned __int128 Count;
    static RunDemand steps(Count n) { return RunDemand(n, 0); }
    // One step that runs the frames `seconds` take (a whole number of them, as the runner runs them).
    static RunDemand framesFor(double seconds, const ClockUnits& u);
    // One step that runs one frame (load, jump, back, ...).
    static RunDemand oneFrame(const ClockUnits& u) { return RunDemand(2, static_cast<Count>(u.frameTicks)); }
    // One step that passes `seconds` with no frames (a background).
    static RunDemand timeFor(double seconds, const ClockUnits& u);

    RunDemand& operator+=(const RunDemand& o);
    RunDemand times(std::uint64_t n) const;
    Count work() const { return work_; }
    Count ticks() const { return ticks_; }

private:
    RunDemand(Count work, Count ticks) : work_(work), ticks_(ticks) {}
    Count work_ = 0, ticks_ = 0;
};

// The sum over `steps`, each step's own demand (its table entry's) included.
RunDemand demandOf(std::span<const Step> steps, const ClockUnits& u);

// The scenario's demand held to both limits; the Error names the total and the limit.
engine::Status checkScenarioDemand(const Scenario& scenario, const ClockUnits& u, int fps);

// "1,000,000,000"
std::string groupedDigits(RunDemand::Count n);

}  // namespace parkour::app
