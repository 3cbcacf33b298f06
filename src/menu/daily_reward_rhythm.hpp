#pragma once
// When the next daily reward may be claimed: one claim per 24 hours of the
// clock's local date-time, counted from the last claim. Days follow on while
// the player comes back within 48 hours of the last claim (a streak), start
// again at day 1 after a longer absence (when the calendar resets), and wrap
// to day 1 after the last day of the list.
//
// A recorded claim later than now (the clock was set back, or the stored
// record came from a clock set forward) cannot be trusted; the calendar then
// counts the claim as made now, so the player waits at most one full day and
// never for the distance to a date in the future.

#include <cstdint>
#include <optional>
#include <string>

namespace parkour {

struct DailyRewardRecord {
    std::int64_t lastClaim = 0;  // local date-time as seconds (calendar::toUnixSeconds)
    int lastDay = 0;             // 1-based day of the last claim
};

struct DailyRewardStatus {
    bool available = false;
    int day = 1;                    // the day a claim now would give (or the next one, while waiting)
    std::int64_t secondsLeft = 0;   // until the next claim; 0 when available
    bool recordFromFuture = false;  // the stored claim lies after now
};

inline constexpr std::int64_t kRewardInterval = 24 * 3600;
inline constexpr std::int64_t kStreakWindow = 48 * 3600;

// `days` is the number of rewards in the calendar (at least 1 is assumed; 0 reads as 1).
DailyRewardStatus dailyRewardStatus(std::int64_t now, const std::optional<DailyRewardRecord>& record, int days,
                                    bool resetAfterMissedDay);

// "05:07:09": hours (at least two digits), minutes and seconds of a countdown.
std::string countdownText(std::int64_t seconds);

// The stored record's text form: "<seconds>;<day>". Anything else reads as no record.
std::string recordText(const DailyRewardRecord& r);
std::optional<DailyRewardRecord> parseRecord(const std::string& text);

}  // namespace parkour
