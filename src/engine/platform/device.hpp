#pragma once
// The device queries game code asks (memory tier, battery saver, notch safe
// area, network, installed apps, ...), answered from a DeviceProfile. The
// profile can change mid-run, so a QA run can pull the network or drain the
// battery while the game is going.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.hpp"
#include "engine/platform/device_profile.hpp"

namespace engine {

class Haptics;
class Journal;

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class Device {
public:
    explicit Device(DeviceProfile profile) : profile_(std::move(profile)) {}

    int systemMemorySize() const { return profile_.memory_mb; }            // MB
    int graphicsMemorySize() const { return profile_.graphics_memory_mb; }  // MB
    float batteryLevel() const { return profile_.battery; }                 // 0..1, -1 without a battery
    const std::string& deviceModel() const { return profile_.model; }
    const std::string& operatingSystem() const { return profile_.os; }
    int sdkInt() const { return profile_.sdk_int; }
    const std::string& deviceUniqueIdentifier() const { return profile_.unique_id; }
    int screenWidth() const { return profile_.screen.w; }
    int screenHeight() const { return profile_.screen.h; }
    Rect safeArea() const { return profile_.safe_area; }
    float dpi() const { return profile_.density; }
    int refreshRate() const { return profile_.refresh_rate; }
    const std::string& appVersion() const { return profile_.app_version; }
    const std::string& productName() const { return profile_.product_name; }
    Reachability internetReachability() const;
    bool notificationPermissionGranted() const { return profile_.notification_permission == "granted"; }
    bool isPackageInstalled(std::string_view name) const;

    // The screen never dims or sleeps while the game runs (the game sets it at
    // ad start-up; a phone build passes it to the window's keep-screen-on flag).
    bool keepScreenOn() const { return keepScreenOn_; }
    void setKeepScreenOn(bool on) { keepScreenOn_ = on; }

    // Vibrates the phone for `seconds`: journaled as a "haptics" line, then
    // played on the installed motor (none headless). A duration that is not a
    // number or not above zero does nothing; a long one is cut to kMaxVibration.
    // Whether the player wants vibration is the game's call, not the device's.
    void vibrate(double seconds);
    static constexpr double kMaxVibration = 5.0;
    // The motor (not owned; null: none). The window installs its controllers'.
    void setHaptics(Haptics* haptics) { haptics_ = haptics; }
    Haptics* haptics() const { return haptics_; }
    void setJournal(Journal* journal) { journal_ = journal; }

    const DeviceProfile& profile() const { return profile_; }
    void setProfile(DeviceProfile profile) { profile_ = std::move(profile); }
    // Merges a change into the profile; a bad change is an Error and changes nothing.
    Status apply(const nlohmann::json& j, std::string_view source) { return profile_.applyJson(j, source); }

private:
    DeviceProfile profile_;
    bool keepScreenOn_ = false;
    Haptics* haptics_ = nullptr;
    Journal* journal_ = nullptr;
};

}  // namespace engine
