/*
 * Produces the instant and UTC offset a run's clock starts from, out of a fixed default, the
 * system clock, ISO text or a JSON value, and formats them for output. The parser is a cursor
 * moving over the text: digits and expect advance a shared position only when they match, so
 * optional parts can be tried in turn. Ranges are checked after the whole text has the right
 * shape, apart from the offset's, and the local time is turned into UTC last.
 */
#include "app/clock_start.hpp"

#include <ctime>

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/calendar.hpp"

namespace parkour::app {

namespace cal = engine::calendar;

namespace {

// Reads exactly `n` digits at `pos`.
bool digits(std::string_view s, std::size_t& pos, int n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + i];
        // std::isdigit is undefined for negative values other than EOF, so the char is made
        // unsigned first.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    // Written only after all n characters proved to be digits; a failed read leaves pos and out as
    // they were.
    pos += n;
    out = v;
    return true;
}

// Steps over c if it comes next. A miss leaves pos alone, so calls can be chained as alternatives
// or their result ignored for an optional character.
bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

ClockStart defaultClockStart() { return {cal::daysFromCivil(2026, 1, 1) * cal::kSecondsPerDay + 9 * 3600, 0}; }

ClockStart systemClockStart() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills tm_gmtoff with the seconds east of UTC that apply at this instant, daylight saving
    // included.
    localtime_r(&now, &local);
    return {static_cast<std::int64_t>(now), static_cast<std::int64_t>(local.tm_gmtoff)};
}

engine::Result<ClockStart> parseIsoDateTime(std::string_view s) {
    const engine::Error shape{"\"" + std::string(s) +
                              "\" is not a date-time like \"2026-01-01T09:00:00\" (optionally with Z or +HH:MM)"};
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(s, pos, 4, year) || !expect(s, pos, '-') || !digits(s, pos, 2, month) || !expect(s, pos, '-') ||
        !digits(s, pos, 2, day))
        return shape;
    if (!(expect(s, pos, 'T') || expect(s, pos, 't') || expect(s, pos, ' '))) return shape;
    if (!digits(s, pos, 2, hour) || !expect(s, pos, ':') || !digits(s, pos, 2, minute)) return shape;
    // Without the second colon the seconds stay 0; with it, two digits must follow.
    if (expect(s, pos, ':') && !digits(s, pos, 2, second)) return shape;

    std::int64_t offset = 0;
    if (expect(s, pos, 'Z') || expect(s, pos, 'z')) {
        offset = 0;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const int sign = s[pos] == '-' ? -1 : 1;
        ++pos;
        int oh = 0, om = 0;
        if (!digits(s, pos, 2, oh)) return shape;
        // The result is ignored on purpose: "+02:00" and "+0200" are both accepted.
        expect(s, pos, ':');
        if (!digits(s, pos, 2, om)) return shape;
        if (oh > 14 || om > 59) return engine::Error{"\"" + std::string(s) + "\": UTC offset out of range"};
        // "-0530" gives -1 * (5 * 3600 + 30 * 60) = -19800.
        offset = sign * (oh * 3600 + om * 60);
    }
    // Text left over after the optional zone makes the whole input invalid.
    if (pos != s.size()) return shape;

    // The month is checked first because daysInMonth is called with it next.
    if (month < 1 || month > 12) return engine::Error{"\"" + std::string(s) + "\": month out of range"};
    if (day < 1 || day > cal::daysInMonth(year, month)) return engine::Error{"\"" + std::string(s) + "\": day out of range"};
    if (hour > 23 || minute > 59 || second > 59)
        return engine::Error{"\"" + std::string(s) + "\": time of day out of range"};

    // The fields are first converted as if they were UTC, then the offset is taken off: 18:30 at
    // +02:00 becomes 16:30 UTC.
    const std::int64_t local = cal::toUnixSeconds({year, month, day, hour, minute, second});
    return ClockStart{local - offset, offset};
}

engine::Result<ClockStart> clockStartFromJson(const nlohmann::json& j) {
    if (j.is_string()) return parseIsoDateTime(j.get<std::string>());
    if (j.is_number_integer()) {
        // Years 1 to 9999: what a calendar display can show.
        constexpr std::int64_t kMin = -62135596800, kMax = 253402300799;
        // An unsigned value too big for int64 would wrap, the largest one to -1, and pass the
        // range check. It is replaced by kMax + 1, which fails it.
        const bool tooBig = j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax);
        const std::int64_t v = tooBig ? kMax + 1 : j.get<std::int64_t>();
        if (v < kMin || v > kMax) return engine::Error{"unix seconds out of range (years 1 to 9999)"};
        return ClockStart{v, 0};
    }
    return engine::Error{"must be ISO date-time text or whole unix seconds, not " + std::string(j.type_name())};
}

nlohmann::ordered_json clockFields(const ClockStart& start) {
    // Adding the offset first makes the calendar fields local; the offset passed to isoText is
    // then only for the zone part.
    const engine::DateTime local = cal::fromUnixSeconds(start.unixSeconds + start.utcOffsetSeconds);
    return {{"start_time", cal::isoText(local, start.utcOffsetSeconds)}, {"local_time", cal::isoText(local)}};
}

}  // namespace parkour::app
