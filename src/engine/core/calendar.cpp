/*
 * Converts between day or second counts and civil dates with integer arithmetic alone. Both
 * directions count in years that start in March, which puts the leap day at the end and lets one
 * formula give the month lengths. Counts before 1970 are negative and rely on floorDiv. Months and
 * days are not checked, so callers must pass valid ones.
 */
#include "engine/core/calendar.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine::calendar {

namespace {

// Floor division, so days before 1970 fall on the right side of midnight.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// 2000 is a leap year, 1900 is not.
bool isLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(std::int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Howard Hinnant's days_from_civil and civil_from_days: eras of 400 years
// (146097 days), years starting on March 1st so the leap day comes last.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // January and February belong to the year that began the March before.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Months count from March as 0, and (153 * month + 2) / 5 is the days before that month: April
    // gives 155 / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int dayOfWeek(std::int64_t days) {
    // The remainder lies in -6..6, so adding 11 keeps it positive: day 0 gives 4, day -1 gives 3,
    // a Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

int dayOfYear(std::int64_t y, int m, int d) { return static_cast<int>(daysFromCivil(y, m, d) - daysFromCivil(y, 1, 1)) + 1; }

DateTime fromUnixSeconds(std::int64_t seconds) {
    // Second -1 falls on day -1 with 86399 seconds left, which is 23:59:59.
    const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
    const std::int64_t secs = seconds - days * kSecondsPerDay;
    DateTime d;
    d.hour = static_cast<int>(secs / 3600);
    d.minute = static_cast<int>(secs % 3600 / 60);
    d.second = static_cast<int>(secs % 60);
    d.dayOfWeek = dayOfWeek(days);

    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing: day 1460, the leap day closing the
    // fourth year, gives 1459 / 365 = 3 rather than 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 31 gives 157 / 153 = 1, April, and the day below becomes 31 -
    // 31 + 1 = 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
    d.dayOfYear = dayOfYear(d.year, d.month, d.day);
    return d;
}

std::int64_t toUnixSeconds(const DateTime& d) {
    return daysFromCivil(d.year, d.month, d.day) * kSecondsPerDay + d.hour * 3600 + d.minute * 60 + d.second;
}

std::string isoText(const DateTime& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

std::string isoText(const DateTime& d, std::int64_t utcOffsetSeconds) {
    if (utcOffsetSeconds == 0) return isoText(d) + "Z";
    // The sign is written separately, so -5400 yields -01:30. Seconds beyond a whole minute are
    // dropped.
    const std::int64_t a = std::llabs(utcOffsetSeconds);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+', static_cast<int>(a / 3600),
                  static_cast<int>(a % 3600 / 60));
    return isoText(d) + buf;
}

}  // namespace engine::calendar
