/*
 * Works out whether a daily reward is due and which day it is for, and converts the claim record
 * to and from text. The current time and the record are passed in, so the answer depends on the
 * arguments alone.
 */
#include "menu/daily_reward_rhythm.hpp"

#include <charconv>
#include <cstdio>

namespace parkour {

DailyRewardStatus dailyRewardStatus(std::int64_t now, const std::optional<DailyRewardRecord>& record, int days,
                                    bool resetAfterMissedDay) {
    if (days < 1) days = 1;
    DailyRewardStatus s;
    if (!record) {
        s.available = true;
        return s;
    }
    // A stored day outside the calendar counts as 0, which leads to day 1. With 7 days, 3 is
    // followed by 4, 7 by 1, and 9 by 1.
    const int last = record->lastDay >= 1 && record->lastDay <= days ? record->lastDay : 0;
    const int following = last >= days ? 1 : last + 1;
    std::int64_t elapsed = now - record->lastClaim;
    // With the clock set back before the last claim, the wait restarts at the full interval
    // instead of growing beyond it.
    if (elapsed < 0) {
        s.recordFromFuture = true;
        elapsed = 0;
    }
    if (elapsed >= kRewardInterval) {
        s.available = true;
        // A long gap restarts at day 1 only when the reset is switched on; otherwise the calendar
        // carries on.
        s.day = resetAfterMissedDay && elapsed >= kStreakWindow ? 1 : following;
        return s;
    }
    s.day = following;
    s.secondsLeft = kRewardInterval - elapsed;
    return s;
}

std::string countdownText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[40];
    // 3725 seconds gives 01:02:05. Hours do not wrap at 24, so 100 hours reads 100:00:00.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buf;
}

std::string recordText(const DailyRewardRecord& r) {
    return std::to_string(r.lastClaim) + ";" + std::to_string(r.lastDay);
}

std::optional<DailyRewardRecord> parseRecord(const std::string& text) {
    const auto sep = text.find(';');
    if (sep == std::string::npos) return std::nullopt;
    DailyRewardRecord r;
    const char* b = text.data();
    auto [p1, e1] = std::from_chars(b, b + sep, r.lastClaim);
    // The number must end exactly at the separator, so "12x;3" and ";3" are refused. The day below
    // must likewise reach the end of the text, but its range is left to dailyRewardStatus.
    if (e1 != std::errc{} || p1 != b + sep || sep == 0) return std::nullopt;
    auto [p2, e2] = std::from_chars(b + sep + 1, b + text.size(), r.lastDay);
    if (e2 != std::errc{} || p2 != b + text.size() || sep + 1 == text.size()) return std::nullopt;
    return r;
}

}  // namespace parkour
