#pragma once
// What the game may ask about the device it runs on: memory, battery, model,
// screen, network and so on. On the desktop the profile is read from the
// machine; QA runs load a phone's profile from data/profiles/*.json (or
// change it mid-run) so game code can be driven through every device branch
// it has (low memory, low battery, notch, offline, ...).
//
// Field names match the JSON keys one to one.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.hpp"

namespace engine {

struct ScreenSize {
    int w = 1920;
    int h = 1080;
    bool operator==(const ScreenSize&) const = default;
};

// A screen rectangle in pixels, origin bottom-left as the UI lays out.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect&) const = default;
};

struct DeviceProfile {
    int memory_mb = 8192;
    int graphics_memory_mb = 2048;
    float battery = -1.0f;  // 0..1, or -1 for a device with no battery
    std::string model = "Desktop PC";
    std::string os = "Linux";
    int sdk_int = 0;  // Android API level; 0 when not Android
    std::string unique_id = "00000000000000000000000000000000";
    int refresh_rate = 60;  // Hz
    ScreenSize screen;
    Rect safe_area{0.0f, 0.0f, 1920.0f, 1080.0f};
    float density = 96.0f;  // dpi
    std::string app_version = "1.0.0";
    std::string product_name = "Police Parkour";
    std::string notification_permission = "granted";  // "granted" | "denied"
    // How the system's permission dialog is answered when no one taps it:
    // "allow" or "deny" two seconds after it opens, "ask" waits for a tap
    // (the window's player or a scenario's "dialog" step).
    std::string permission_answer = "deny";
    std::vector<std::string> installed_packages;
    std::string network = "wifi";  // "offline" | "carrier" | "wifi"

    bool operator==(const DeviceProfile&) const = default;

    // A fixed desktop profile that reads nothing, for tests and headless runs
    // that must not depend on the machine.
    static DeviceProfile defaults();

    // The machine this runs on, as far as Linux tells (memory, battery,
    // model, OS, machine id); the rest stays as in defaults().
    static DeviceProfile fromMachine();
    // The same, reading /proc, /sys and /etc below `root` instead of "/".
    static DeviceProfile fromSystemRoot(const std::filesystem::path& root);

    // Merges a JSON object whose keys are the field names above, each
    // optional. An unknown key, a wrong type or a value out of range gives an
    // Error naming `source`, the key and the problem, and leaves the profile
    // as it was. A new "screen" without a "safe_area" moves a full-screen
    // safe area along with it.
    Status applyJson(const nlohmann::json& j, std::string_view source);

    // Reads a profile file and merges it over `base`.
    static Result<DeviceProfile> loadFile(const std::filesystem::path& path, DeviceProfile base);
};

}  // namespace engine
