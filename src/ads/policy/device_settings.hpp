#pragma once
// The device-tier ad settings: per-OS hardware thresholds with what to do
// below them, and four complete sets of ad switches. They travel as JSON in
// two shapes that differ only in the enumerations: numbers in the in-memory
// shape (DeviceSettings, what serialising gives), names in the parsing shape
// (DeviceSettingsJson, what the device-tier step reads). The reader takes
// both, names or numbers (also numbers written as text, "6").

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace parkour {

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
    Any = 0,
    Android_5_0,
    Android_5_1,
    Android_6_0,
    Android_7_0,
    Android_7_1,
    Android_8_0,
    Android_8_1,
    Android_9_0,
    Android_10,
    Android_11,
    Android_12,
};
enum class IOSOS { Any = 0, IOS_11, IOS_12, IOS_13, IOS_14, IOS_15, IOS_16 };

std::string_view enumName(DeviceType v);
std::string_view enumName(AndroidOS v);
std::string_view enumName(IOSOS v);
// "Android OS 10" for Android_10, empty for Any: what the device's OS text contains.
std::string_view androidOsName(AndroidOS v);

struct AdsControl {
    int AdDelay = 1;
    int firstAppOpenAdSession = 2;
    bool showAppOpenAfterEveryAd = false;
    bool banner = true;
    bool adaptiveBanner = true;
    bool native = true;
    bool staticAd = true;
    bool interstitialAd = true;
    bool RewardedAd = true;
    bool RewardedInterstitialAd = true;
    bool ApplovinAppOpenAd = true;
    bool AdmobAppOpenAd = true;
    bool operator==(const AdsControl&) const = default;
};

struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
    bool operator==(const DeviceLowMemorySettings&) const = default;
};

struct DeviceHardwareSettings {
    int threshold_SystemMemory = 2048;  // MB
    DeviceLowMemorySettings onLowMemorySettings;
    int threshold_GraphicsMemory = 512;  // MB
    DeviceLowMemorySettings onlowGraphicsMemorySettings;
    int threshold_BatteryLevel = 0;  // percent
    DeviceLowMemorySettings onLowBatterySettings;
    bool operator==(const DeviceHardwareSettings&) const = default;
};

struct AndroidDevice {
    AndroidOS os = AndroidOS::Any;
    DeviceHardwareSettings deviceHardware;
    bool operator==(const AndroidDevice&) const = default;
};

struct IOSDevice {
    IOSOS os = IOSOS::Any;
    DeviceHardwareSettings deviceHardware;
    bool operator==(const IOSDevice&) const = default;
};

struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;
    bool operator==(const DeviceSettings&) const = default;
};

// The low-end model list (in-memory and parsing shape alike: {"Devices": [...]}).
struct LowEndDevicesRoot {
    std::vector<std::string> Devices;
    bool operator==(const LowEndDevicesRoot&) const = default;
};
struct LowEndDevices {
    std::vector<std::string> Devices{"Vivo 2007", "OPPO CPH1853"};
};

// The in-memory shape: enumerations as numbers, keys in declaration order.
nlohmann::ordered_json toJson(const DeviceSettings& s);
nlohmann::ordered_json toJson(const LowEndDevicesRoot& d);

// Reads either shape from JSON text. Each entry's own "threshold_BatteryLevel"
// (20 when absent) is copied over the one inside its "deviceHardware", as the
// parsing shape defines. Missing keys keep their defaults; unknown keys are
// ignored; a wrong type or an unknown enumeration value is an Error naming
// the path ("androidSettings[1].os").
engine::Result<DeviceSettings> parseDeviceSettingsJson(std::string_view text);
// The same from a parsed value (scene fields).
engine::Result<DeviceSettings> readDeviceSettings(const nlohmann::json& j);
engine::Result<LowEndDevices> parseLowEndDevicesJson(std::string_view text);
engine::Result<LowEndDevicesRoot> readLowEndDevicesRoot(const nlohmann::json& j);

}  // namespace parkour
