/*
 * Turns engine state into JSON objects for the journal: the device profile in full or in brief,
 * and the clock as it stands at the moment of the call. Nothing is kept between calls. The
 * profile's battery, safe area and density pass through floatForJson, and the other fields go in
 * as they are.
 */
#include "app/run_snapshots.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/calendar.hpp"
#include "engine/core/float_json.hpp"
#include "engine/world/world.hpp"

namespace parkour::app {

engine::ojson deviceProfileJson(const engine::DeviceProfile& p) {
    using engine::floatForJson;
    // nlohmann reads a list of pairs that each start with a string as an object, and a list of
    // numbers as an array, so a 1080 by 1920 screen becomes [1080, 1920].
    return {
        {"memory_mb", p.memory_mb},
        {"graphics_memory_mb", p.graphics_memory_mb},
        {"battery", floatForJson(p.battery)},
        {"model", p.model},
        {"os", p.os},
        {"sdk_int", p.sdk_int},
        {"unique_id", p.unique_id},
        {"refresh_rate", p.refresh_rate},
        {"screen", {p.screen.w, p.screen.h}},
        {"safe_area",
         {floatForJson(p.safe_area.x), floatForJson(p.safe_area.y), floatForJson(p.safe_area.width),
          floatForJson(p.safe_area.height)}},
        {"density", floatForJson(p.density)},
        {"app_version", p.app_version},
        {"product_name", p.product_name},
        {"notification_permission", p.notification_permission},
        {"permission_answer", p.permission_answer},
        {"installed_packages", p.installed_packages},
        {"network", p.network},
    };
}

engine::ojson deviceSummaryJson(const std::string& name, const engine::DeviceProfile& p) {
    return {{"name", name},        {"model", p.model},
            {"os", p.os},          {"sdk_int", p.sdk_int},
            {"memory_mb", p.memory_mb}, {"screen", {p.screen.w, p.screen.h}},
            {"battery", engine::floatForJson(p.battery)}, {"network", p.network}};
}

engine::ojson clockSnapshot(engine::World& w, int fps, std::int64_t utcOffsetSeconds) {
    const engine::Time& t = w.time();
    // The offset is added before the split into date and time, so the result reads as local time:
    // at 08:00 UTC an offset of 3600 gives 09:00.
    const engine::DateTime local = engine::calendar::fromUnixSeconds(t.unixNow() + utcOffsetSeconds);
    return {{"local_time", engine::calendar::isoText(local)},
            {"utc_offset_seconds", utcOffsetSeconds},
            {"game_time", t.time()},
            {"real_time", t.realtimeSinceStartup()},
            {"time_scale", t.timeScale()},
            {"target_frame_rate", t.targetFrameRate()},
            {"vsync", t.vSyncCount()},
            {"fps", fps}};
}

}  // namespace parkour::app
