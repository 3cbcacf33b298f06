#pragma once
// The instant a run's clock starts at. Headless runs never read the machine's
// clock: the game sees a local date-time that starts at a fixed instant and
// moves only with the run's own real time, so daily rewards, streaks and
// timers replay the same way on every machine.

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace parkour::app {

struct ClockStart {
    std::int64_t unixSeconds = 0;
    std::int64_t utcOffsetSeconds = 0;  // local time = UTC + offset
    bool operator==(const ClockStart&) const = default;
};

// 2026-01-01 09:00:00 local time, at UTC+0.
ClockStart defaultClockStart();

// Now, with this machine's offset from UTC: for play in real time only.
ClockStart systemClockStart();

// "2026-03-14T18:30:00" or "2026-03-14 18:30:00" (local time, offset 0),
// optionally followed by "Z" or an offset "+02:00" / "-0530"; seconds may be
// left out. The error says what is wrong with the text, without a file name.
engine::Result<ClockStart> parseIsoDateTime(std::string_view text);

// A JSON start time: ISO text as above, or whole unix seconds (UTC).
engine::Result<ClockStart> clockStartFromJson(const nlohmann::json& j);

// The run start line's clock fields: "start_time", the instant the clock starts
// at with its UTC offset ("2026-01-01T09:00:00Z"), and "local_time", the local
// date-time the game reads then ("2026-01-01T09:00:00").
nlohmann::ordered_json clockFields(const ClockStart& start);

}  // namespace parkour::app
