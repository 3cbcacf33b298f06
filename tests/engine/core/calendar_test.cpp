/*
 * Tests the conversion between Unix seconds and calendar dates in three ways. A table of known
 * instants pins absolute values in both directions, a walk over 400 years checks each day against
 * the one before it, and the last test checks the text form. The walk alone would miss a constant
 * shift of the weekday, which the table catches.
 */
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/core/calendar.hpp"

namespace engine::test {
namespace {

namespace cal = calendar;

struct KnownDate {
    std::int64_t unix;
    DateTime date;  // with weekday (0 Sunday) and day of year
};

TEST(Calendar, KnownDates) {
    const KnownDate cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 4, 1}},
        {-1, {1969, 12, 31, 23, 59, 59, 3, 365}},
        {951782400, {2000, 2, 29, 0, 0, 0, 2, 60}},        // a leap day of a 400-year leap year
        {1709164800, {2024, 2, 29, 0, 0, 0, 4, 60}},       // Thursday
        {1709251199, {2024, 2, 29, 23, 59, 59, 4, 60}},
        {1709251200, {2024, 3, 1, 0, 0, 0, 5, 61}},
        {1735689599, {2024, 12, 31, 23, 59, 59, 2, 366}},  // the last day of a leap year
        {1735689600, {2025, 1, 1, 0, 0, 0, 3, 1}},
        {1767258000, {2026, 1, 1, 9, 0, 0, 4, 1}},
        {4107542400, {2100, 3, 1, 0, 0, 0, 1, 60}},        // 2100 has no leap day
        {-62135596800, {1, 1, 1, 0, 0, 0, 1, 1}},
        {253402300799, {9999, 12, 31, 23, 59, 59, 5, 365}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cal::fromUnixSeconds(c.unix), c.date) << c.unix << " is " << cal::isoText(c.date);
        EXPECT_EQ(cal::toUnixSeconds(c.date), c.unix) << cal::isoText(c.date);
    }
}

TEST(Calendar, EveryDayOfFourCenturiesRoundTripsAndFollowsTheDayBefore) {
    // 1900 to 2300: every month end, year end and leap rule (1900, 2000, 2100).
    const std::int64_t first = cal::daysFromCivil(1900, 1, 1), last = cal::daysFromCivil(2300, 1, 1);
    // Starts from noon on 31 December 1899, so the first day of the loop already has a day before
    // it. Noon is half of 86400 seconds in, well away from either midnight.
    DateTime prev = cal::fromUnixSeconds((first - 1) * cal::kSecondsPerDay + 43200);
    for (std::int64_t day = first; day < last; ++day) {
        const std::int64_t noon = day * cal::kSecondsPerDay + 43200;
        const DateTime d = cal::fromUnixSeconds(noon);
        // ASSERT ends the walk at the first bad day; a single slip would otherwise be reported for
        // many of the days after it.
        ASSERT_EQ(cal::toUnixSeconds(d), noon) << cal::isoText(d);
        // The remainder takes Saturday, 6, on to Sunday, 0.
        ASSERT_EQ(d.dayOfWeek, (prev.dayOfWeek + 1) % 7) << cal::isoText(d);
        const bool newYear = d.year != prev.year, newMonth = d.month != prev.month;
        // The year is tested first because 1 January also changes the month. The finished year's
        // length is read from its last day: 366 for 2000, 365 for 1900 and 2100.
        if (newYear) {
            ASSERT_EQ(prev.dayOfYear, cal::isLeapYear(prev.year) ? 366 : 365) << cal::isoText(prev);
            ASSERT_EQ((std::array{d.month, d.day, d.dayOfYear}), (std::array{1, 1, 1}));
        } else if (newMonth) {
            ASSERT_EQ(prev.day, cal::daysInMonth(prev.year, prev.month)) << cal::isoText(prev);
            ASSERT_EQ(d.day, 1);
        } else {
            ASSERT_EQ(d.day, prev.day + 1);
        }
        // Kept apart from the branches above, since the day of the year runs on across a month end
        // and restarts only with a new year.
        if (!newYear) {
            ASSERT_EQ(d.dayOfYear, prev.dayOfYear + 1);
        }
        prev = d;
    }
}

TEST(Calendar, IsoText) {
    const DateTime d = cal::fromUnixSeconds(1767258000);
    EXPECT_EQ(cal::isoText(d), "2026-01-01T09:00:00");
    EXPECT_EQ(cal::isoText(d, 0), "2026-01-01T09:00:00Z");
    // The offset is in seconds and only sets the suffix: 19800 gives +05:30 while the clock
    // reading stays 09:00. Without an offset there is no suffix, and zero is written as Z.
    EXPECT_EQ(cal::isoText(d, 5 * 3600 + 1800), "2026-01-01T09:00:00+05:30");
    EXPECT_EQ(cal::isoText(d, -8 * 3600), "2026-01-01T09:00:00-08:00");
}

}  // namespace
}  // namespace engine::test
