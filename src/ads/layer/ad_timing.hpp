#pragma once
// Time stamps for ad capping and spacing, and the load-retry delays.
//
// A stamp is a moment of the clock's local date-time, kept exactly: whole
// ticks of the engine clock since the local calendar's epoch (the clock's
// start instant and UTC offset plus the real ticks since start). "Allowed at
// or after start + 10 s" is then exact on the virtual clock, where a frame is
// a whole number of ticks, and follows the device's local time on a real one.
// An unset stamp is the minimum date, so nothing is capped before the first
// ad closes.

#include <cstdint>

namespace engine {
class Time;
}

namespace parkour {

class AdTime {
public:
    AdTime() = default;  // the minimum date
    // The minimum date: before every moment the clock can give.
    static AdTime MinValue() { return AdTime(kMin); }
    static AdTime Now(const engine::Time& time);

    // Now is at or after this stamp plus `seconds`.
    bool HasPassed(const engine::Time& time, double seconds) const;
    bool IsMinValue() const { return ticks_ == kMin; }

    bool operator==(const AdTime&) const = default;

private:
    // Far enough below any real stamp that adding a capping interval cannot overflow.
    static constexpr std::int64_t kMin = INT64_MIN / 4;
    explicit AdTime(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = kMin;
};

// Seconds before the next load after `attempt` consecutive failures (counted
// first): 2 to the power of min(6, attempt), so 2, 4, 8, 16, 32, 64, 64, ...
double RetryDelaySeconds(int attempt);

}  // namespace parkour
