#pragma once
// The proleptic Gregorian calendar, on whole seconds since 1970-01-01 00:00:00.
// Ours rather than <chrono>'s time zones or the C library's: headless runs must
// not depend on the machine's time zone data or locale, and the game only needs
// dates, weekdays and day numbers (ad capping, daily rewards, streaks).

#include <cstdint>
#include <string>

namespace engine {

// A civil date and time, as the clock's local time gives it.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 Sunday
    int dayOfYear = 1;  // 1-based
    bool operator==(const DateTime&) const = default;
};

namespace calendar {

inline constexpr std::int64_t kSecondsPerDay = 86400;

bool isLeapYear(std::int64_t year);
int daysInMonth(std::int64_t year, int month);  // month 1..12
// Days since 1970-01-01 of a date; month 1..12, day 1..daysInMonth.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
// Day of week of a day number: 0 Sunday.
int dayOfWeek(std::int64_t days);
// 1 for January 1st.
int dayOfYear(std::int64_t year, int month, int day);

// Seconds since the epoch to date and time, and back (the weekday and day of
// year of the argument are ignored on the way back).
DateTime fromUnixSeconds(std::int64_t seconds);
std::int64_t toUnixSeconds(const DateTime& d);

// "2026-01-01T09:00:00"; with a UTC offset in seconds, "...+02:00" / "...Z".
std::string isoText(const DateTime& d);
std::string isoText(const DateTime& d, std::int64_t utcOffsetSeconds);

}  // namespace calendar

}  // namespace engine
