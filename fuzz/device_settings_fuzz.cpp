// Device-tier settings text, as a remote value or a scene would carry it:
// the reader must refuse or accept, never crash, and what it accepts must
// serialise and read back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/policy/device_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = parkour::parseDeviceSettingsJson(text);
    if (parsed) {
        auto again = parkour::parseDeviceSettingsJson(parkour::toJson(parsed.value()).dump());
        // The battery copy makes the in-memory shape read back with each
        // entry's own threshold; everything else must survive.
        if (!again || again.value().allDevicesSettings != parsed.value().allDevicesSettings ||
            again.value().androidSettings.size() != parsed.value().androidSettings.size())
            std::abort();
    }
    (void)parkour::parseLowEndDevicesJson(text);
    return 0;
}
