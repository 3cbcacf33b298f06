#pragma once
// Snapshots the runner writes into the journal: the device profile (for
// dumps and the run's start line) and the clock.

#include <string>

#include <cstdint>

#include "engine/core/journal.hpp"
#include "engine/platform/device_profile.hpp"

namespace engine {
class World;
}

namespace parkour::app {

// Every field of the profile, keys as in the profile files.
engine::ojson deviceProfileJson(const engine::DeviceProfile& profile);
// The main fields only, for the start line: model, os, sdk_int, memory_mb, screen, network.
engine::ojson deviceSummaryJson(const std::string& name, const engine::DeviceProfile& profile);

// {"local_time", "utc_offset_seconds", "game_time", "real_time", "time_scale",
// "target_frame_rate", "vsync", "fps"}; local_time reads as the start line's
// ("2026-01-01T09:00:00"), `utcOffsetSeconds` is the run's local offset.
engine::ojson clockSnapshot(engine::World& world, int fps, std::int64_t utcOffsetSeconds);

}  // namespace parkour::app
