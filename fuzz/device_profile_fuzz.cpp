// libFuzzer target: device profiles (data/profiles/*.json and a scenario's
// "device" step) merged over the defaults. Any text is merged or refused,
// never a crash; a refused one leaves the profile as it was, a merged one
// keeps its values in range and merges again to the same profile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"
#include "engine/platform/device_profile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto j = engine::parseJsonText(text, "fuzz.json");
    if (!j) return 0;
    const engine::DeviceProfile base = engine::DeviceProfile::defaults();
    engine::DeviceProfile p = base;
    if (!p.applyJson(j.value(), "fuzz.json")) {
        if (!(p == base)) std::abort();
        return 0;
    }
    if (p.battery != -1.0f && !(p.battery >= 0.0f && p.battery <= 1.0f)) std::abort();
    if (p.screen.w <= 0 || p.screen.h <= 0 || p.refresh_rate <= 0 || !(p.density > 0.0f)) std::abort();
    engine::DeviceProfile twice = p;
    if (!twice.applyJson(j.value(), "fuzz.json") || !(twice == p)) std::abort();
    return 0;
}
