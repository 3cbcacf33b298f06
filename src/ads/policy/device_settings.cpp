/*
 * Converts the device-tier settings and the low-end model list between JSON and their structs.
 * Text passes through the JSON parser and then into the same field readers that take parsed scene
 * values; small builders returning ordered JSON do the writing. During one read the field readers
 * share a Reader, which keeps the first problem and leaves a field alone when its value is bad, so
 * reading can run on and the outcome is tested at the end. On failure the half-filled struct is
 * dropped and the caller gets an Error.
 */
#include "ads/policy/device_settings.hpp"

#include <array>
#include <charconv>

#include "engine/core/json_text.hpp"

namespace parkour {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// Applied where reading starts from text; the functions that take an already parsed value do not
// use it.
constexpr engine::JsonLimits kSettingsLimits{1u << 20, 16};

// In this table and the ones below, a name's index is the number of its enumerator, for reading
// and for enumName alike. Inserting or reordering names here without the same change in the enum
// would shift the meaning of stored numbers.
constexpr std::array<std::string_view, 2> kDeviceTypes{"Android", "Ios"};
constexpr std::array<std::string_view, 12> kAndroidOs{"Any",         "Android_5_0", "Android_5_1", "Android_6_0",
                                                      "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                                      "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
// Parallel to kAndroidOs: AndroidOS::Android_10 is number 9 and finds "Android OS 10" at index 9.
// Any has an empty text, which every OS text contains.
constexpr std::array<std::string_view, 12> kAndroidOsText{
    "",           "Android OS 5.0", "Android OS 5.1", "Android OS 6.0", "Android OS 7.0", "Android OS 7.1",
    "Android OS 8.0", "Android OS 8.1", "Android OS 9.0", "Android OS 10", "Android OS 11", "Android OS 12"};
constexpr std::array<std::string_view, 7> kIosOs{"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};

// Reads fields of one JSON object, remembering the first problem with its path.
class Reader {
public:
    // An empty error_ stands for success, which works because fail always stores at least the ": "
    // separator.
    engine::Status status() const { return error_.empty() ? engine::Status{} : engine::Status{engine::Error{error_}}; }
    bool failed() const { return !error_.empty(); }

    void fail(const std::string& path, const std::string& what) {
        // Later problems are ignored, so the message names the earliest one in reading order.
        if (error_.empty()) error_ = path + ": " + what;
    }
    bool object(const json& j, const std::string& path) {
        if (j.is_object()) return true;
        fail(path, std::string("expected an object, got ") + j.type_name());
        return false;
    }
    void boolean(const json& o, const char* key, bool& out, const std::string& path) {
        // Absence is not a failure: out keeps the default it came with. The test must also come
        // before the lookup, because operator[] on a const json value requires the key to exist.
        if (!o.contains(key)) return;
        if (o[key].is_boolean()) out = o[key].get<bool>();
        else fail(join(path, key), std::string("expected true or false, got ") + o[key].type_name());
    }
    void integer(const json& o, const char* key, int& out, const std::string& path) {
        if (!o.contains(key)) return;
        const json& v = o[key];
        // The range is tested on the 64-bit value before it is narrowed to int. For example
        // 3000000000 is a whole number above INT32_MAX and is reported as out of range, while 2.5
        // or a text ends in the last branch.
        if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
            out = static_cast<int>(v.get<long long>());
        else if (v.is_number_unsigned())
            fail(join(path, key), "number out of range");
        else
            fail(join(path, key), "expected a whole number, got " + v.dump());
    }
    template <class E, std::size_t N>
    void enumeration(const json& o, const char* key, E& out, const std::array<std::string_view, N>& names,
                     const std::string& path) {
        if (!o.contains(key)) return;
        const json& v = o[key];
        // -1 marks "nothing recognised". A fraction, a boolean or an unmatched text leaves it in
        // place and fails the range test below.
        long long n = -1;
        if (v.is_number_integer()) {
            n = v.get<long long>();
        } else if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // Names are tried before digits. For AndroidOS, "Android_8_0" gives 6 by its index,
            // and "6" matches no name and is parsed to the same 6.
            for (std::size_t i = 0; i < N; ++i)
                if (names[i] == s) n = static_cast<long long>(i);
            if (n < 0) {
                auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
                // The whole text must be digits: "6x" stops before the end and is refused although
                // 6 was parsed. A text such as "-3" does parse, and the range test then rejects
                // it.
                if (ec != std::errc() || p != s.data() + s.size() || s.empty()) n = -1;
            }
        }
        // Guards the cast for numbers and texts alike, so out never receives a value without an
        // enumerator.
        if (n >= 0 && n < static_cast<long long>(N)) {
            out = static_cast<E>(n);
            return;
        }
        std::string list;
        for (auto nm : names) list += (list.empty() ? "" : ", ") + std::string(nm);
        fail(join(path, key), "unknown value " + v.dump() + " (names: " + list + ", or their numbers 0 to " +
                                  std::to_string(N - 1) + ")");
    }
    static std::string join(const std::string& path, const char* key) {
        // Top-level fields have an empty path and are named by their key alone, without a leading
        // dot.
        return path.empty() ? std::string(key) : path + "." + key;
    }

private:
    std::string error_;
};

void readLowMemory(Reader& r, const json& o, DeviceLowMemorySettings& out, const std::string& path) {
    if (!r.object(o, path)) return;
    r.boolean(o, "lowEndDevice", out.lowEndDevice, path);
    r.boolean(o, "limitAds", out.limitAds, path);
}

void readHardware(Reader& r, const json& o, DeviceHardwareSettings& out, const std::string& path) {
    if (!r.object(o, path)) return;
    r.integer(o, "threshold_SystemMemory", out.threshold_SystemMemory, path);
    if (o.contains("onLowMemorySettings"))
        readLowMemory(r, o["onLowMemorySettings"], out.onLowMemorySettings, Reader::join(path, "onLowMemorySettings"));
    r.integer(o, "threshold_GraphicsMemory", out.threshold_GraphicsMemory, path);
    // This key is spelled with a small "l" in "onlow", unlike its two neighbours. Keys are
    // case-sensitive and unknown ones are ignored, so another spelling would leave the defaults in
    // force without an error.
    if (o.contains("onlowGraphicsMemorySettings"))
        readLowMemory(r, o["onlowGraphicsMemorySettings"], out.onlowGraphicsMemorySettings,
                      Reader::join(path, "onlowGraphicsMemorySettings"));
    // Inside a per-OS entry this value is checked for type but then replaced by readEntries.
    r.integer(o, "threshold_BatteryLevel", out.threshold_BatteryLevel, path);
    if (o.contains("onLowBatterySettings"))
        readLowMemory(r, o["onLowBatterySettings"], out.onLowBatterySettings, Reader::join(path, "onLowBatterySettings"));
}

// Fills one complete set of switches. A set that names only some keys takes the rest from the
// AdsControl defaults, not from another set.
void readControl(Reader& r, const json& o, AdsControl& out, const std::string& path) {
    if (!r.object(o, path)) return;
    r.integer(o, "AdDelay", out.AdDelay, path);
    r.integer(o, "firstAppOpenAdSession", out.firstAppOpenAdSession, path);
    r.boolean(o, "showAppOpenAfterEveryAd", out.showAppOpenAfterEveryAd, path);
    r.boolean(o, "banner", out.banner, path);
    r.boolean(o, "adaptiveBanner", out.adaptiveBanner, path);
    r.boolean(o, "native", out.native, path);
    r.boolean(o, "staticAd", out.staticAd, path);
    r.boolean(o, "interstitialAd", out.interstitialAd, path);
    r.boolean(o, "RewardedAd", out.RewardedAd, path);
    r.boolean(o, "RewardedInterstitialAd", out.RewardedInterstitialAd, path);
    r.boolean(o, "ApplovinAppOpenAd", out.ApplovinAppOpenAd, path);
    r.boolean(o, "AdmobAppOpenAd", out.AdmobAppOpenAd, path);
}

// One per-OS entry: {"os", "deviceHardware", "threshold_BatteryLevel"}.
template <class Entry, class Os, std::size_t N>
void readEntries(Reader& r, const json& root, const char* key, std::vector<Entry>& out,
                 const std::array<std::string_view, N>& names) {
    if (!root.contains(key)) return;
    const json& arr = root[key];
    if (!arr.is_array()) {
        r.fail(key, std::string("expected an array, got ") + arr.type_name());
        return;
    }
    // Stops after the first bad entry, or at once if an earlier field already failed. The bad
    // entry may still be appended, which is harmless because readDeviceSettings then returns the
    // error instead of the list.
    for (std::size_t i = 0; i < arr.size() && !r.failed(); ++i) {
        const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        if (!r.object(arr[i], path)) return;
        Entry e;
        r.template enumeration<Os>(arr[i], "os", e.os, names, path);
        if (arr[i].contains("deviceHardware"))
            readHardware(r, arr[i]["deviceHardware"], e.deviceHardware, path + ".deviceHardware");
        // The entry's own level wins even when it is absent: a deviceHardware level of 35 with no
        // level beside it ends as 20. This must follow readHardware, which would otherwise write
        // its value last.
        int battery = 20;
        r.integer(arr[i], "threshold_BatteryLevel", battery, path);
        e.deviceHardware.threshold_BatteryLevel = battery;
        out.push_back(e);
    }
}

ojson lowMemoryJson(const DeviceLowMemorySettings& s) {
    return ojson{{"lowEndDevice", s.lowEndDevice}, {"limitAds", s.limitAds}};
}

ojson hardwareJson(const DeviceHardwareSettings& h) {
    // Ordered JSON keeps insertion order, so the order of these assignments is the order of the
    // output keys.
    ojson o = ojson::object();
    o["threshold_SystemMemory"] = h.threshold_SystemMemory;
    o["onLowMemorySettings"] = lowMemoryJson(h.onLowMemorySettings);
    o["threshold_GraphicsMemory"] = h.threshold_GraphicsMemory;
    o["onlowGraphicsMemorySettings"] = lowMemoryJson(h.onlowGraphicsMemorySettings);
    o["threshold_BatteryLevel"] = h.threshold_BatteryLevel;
    o["onLowBatterySettings"] = lowMemoryJson(h.onLowBatterySettings);
    return o;
}

// The keys must stay spelled as in readControl; a key that differs would be ignored on reading and
// its field would fall back to the default.
ojson controlJson(const AdsControl& c) {
    ojson o = ojson::object();
    o["AdDelay"] = c.AdDelay;
    o["firstAppOpenAdSession"] = c.firstAppOpenAdSession;
    o["showAppOpenAfterEveryAd"] = c.showAppOpenAfterEveryAd;
    o["banner"] = c.banner;
    o["adaptiveBanner"] = c.adaptiveBanner;
    o["native"] = c.native;
    o["staticAd"] = c.staticAd;
    o["interstitialAd"] = c.interstitialAd;
    o["RewardedAd"] = c.RewardedAd;
    o["RewardedInterstitialAd"] = c.RewardedInterstitialAd;
    o["ApplovinAppOpenAd"] = c.ApplovinAppOpenAd;
    o["AdmobAppOpenAd"] = c.AdmobAppOpenAd;
    return o;
}

// The fallback stands in when "Devices" is missing, which is not an error. A present but empty
// array gives an empty list instead, so a file can clear the built-in models.
std::vector<std::string> readNames(Reader& r, const json& j, std::vector<std::string> fallback) {
    if (!r.object(j, "")) return fallback;
    if (!j.contains("Devices")) return fallback;
    const json& arr = j["Devices"];
    if (!arr.is_array()) {
        r.fail("Devices", std::string("expected an array, got ") + arr.type_name());
        return fallback;
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        if (!arr[i].is_string()) {
            r.fail("Devices[" + std::to_string(i) + "]", std::string("expected a text, got ") + arr[i].type_name());
            // One entry of the wrong type rejects the whole list; the names collected so far are
            // dropped.
            return fallback;
        }
        out.push_back(arr[i].get<std::string>());
    }
    return out;
}

}  // namespace

// The at() calls here throw std::out_of_range for a number outside the table instead of reading
// past its end.
std::string_view enumName(DeviceType v) { return kDeviceTypes.at(static_cast<std::size_t>(v)); }
std::string_view enumName(AndroidOS v) { return kAndroidOs.at(static_cast<std::size_t>(v)); }
std::string_view enumName(IOSOS v) { return kIosOs.at(static_cast<std::size_t>(v)); }
std::string_view androidOsName(AndroidOS v) { return kAndroidOsText.at(static_cast<std::size_t>(v)); }

ojson toJson(const DeviceSettings& s) {
    ojson o = ojson::object();
    o["platform"] = static_cast<int>(s.platform);
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    o["androidSettings"] = ojson::array();
    for (const auto& e : s.androidSettings)
        o["androidSettings"].push_back(ojson{{"os", static_cast<int>(e.os)}, {"deviceHardware", hardwareJson(e.deviceHardware)}});
    o["iosSettings"] = ojson::array();
    for (const auto& e : s.iosSettings)
        o["iosSettings"].push_back(ojson{{"os", static_cast<int>(e.os)}, {"deviceHardware", hardwareJson(e.deviceHardware)}});
    o["allDevicesSettings"] = controlJson(s.allDevicesSettings);
    o["lowEndDeviceSettings"] = controlJson(s.lowEndDeviceSettings);
    o["limitadsettings"] = controlJson(s.limitadsettings);
    o["lowMemorySettings"] = controlJson(s.lowMemorySettings);
    return o;
}

ojson toJson(const LowEndDevicesRoot& d) { return ojson{{"Devices", d.Devices}}; }

engine::Result<DeviceSettings> readDeviceSettings(const json& j) {
    Reader r;
    DeviceSettings s;
    // Returns at once, since without an object there are no fields to look up. Problems found
    // further down are collected and tested after the last field.
    if (!r.object(j, "the device settings")) return r.status().error();
    r.enumeration(j, "platform", s.platform, kDeviceTypes, "");
    readEntries<AndroidDevice, AndroidOS>(r, j, "androidSettings", s.androidSettings, kAndroidOs);
    readEntries<IOSDevice, IOSOS>(r, j, "iosSettings", s.iosSettings, kIosOs);
    // The key doubles as the error path, so a bad switch is reported as, say,
    // "lowMemorySettings.banner".
    for (auto [key, out] : {std::pair{"allDevicesSettings", &s.allDevicesSettings},
                            std::pair{"lowEndDeviceSettings", &s.lowEndDeviceSettings},
                            std::pair{"limitadsettings", &s.limitadsettings},
                            std::pair{"lowMemorySettings", &s.lowMemorySettings}})
        if (j.contains(key)) readControl(r, j[key], *out, key);
    if (r.failed()) return r.status().error();
    return s;
}

engine::Result<DeviceSettings> parseDeviceSettingsJson(std::string_view text) {
    auto j = engine::parseJsonText(text, "device settings", kSettingsLimits);
    if (!j) return j.error();
    return readDeviceSettings(j.value());
}

engine::Result<LowEndDevices> parseLowEndDevicesJson(std::string_view text) {
    auto j = engine::parseJsonText(text, "low-end devices", kSettingsLimits);
    if (!j) return j.error();
    Reader r;
    LowEndDevices d;
    // Passes the built-in models as the fallback: {} keeps both of them, and {"Devices": []}
    // leaves none.
    d.Devices = readNames(r, j.value(), d.Devices);
    if (r.failed()) return r.status().error();
    return d;
}

engine::Result<LowEndDevicesRoot> readLowEndDevicesRoot(const json& j) {
    Reader r;
    LowEndDevicesRoot d;
    // Here the fallback is empty, so a scene value without "Devices" names no models.
    d.Devices = readNames(r, j, {});
    if (r.failed()) return r.status().error();
    return d;
}

}  // namespace parkour
