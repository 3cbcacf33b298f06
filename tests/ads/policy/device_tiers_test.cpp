// Device tiers: which rule fires for which device, what each tier writes into
// the ad policy, both JSON shapes, and bad settings.
#include "ads/policy/device_settings_manager.hpp"
#include "analytics/game_fixture.hpp"

namespace analytics_test {
namespace {

using parkour::AdConstants;
using parkour::AndroidOS;
using parkour::DeviceSettings;
using parkour::DeviceSettingsManager;

// One rule for Android 10 and one fallback; each tier's switch set is told
// apart by its AdDelay.
DeviceSettings rules() {
    DeviceSettings s;
    parkour::AndroidDevice ten;
    ten.os = AndroidOS::Android_10;
    // The threshold itself counts as low: a device with exactly 2048 MB fires this rule.
    ten.deviceHardware.threshold_SystemMemory = 2048;
    // In these pairs the first switch marks the device low-end and the second limits ads. Here low
    // memory means low-end, while low graphics memory or a low battery means limited ads.
    ten.deviceHardware.onLowMemorySettings = {true, false};
    ten.deviceHardware.threshold_GraphicsMemory = 256;
    ten.deviceHardware.onlowGraphicsMemorySettings = {false, true};
    ten.deviceHardware.onLowBatterySettings = {false, true};
    parkour::AndroidDevice any;
    // The os field keeps its default, which makes this the fallback rule. Its threshold is higher
    // than the Android 10 one, so 3000 MB passes the first rule and is caught by this one.
    any.deviceHardware.threshold_SystemMemory = 4096;
    any.deviceHardware.onLowMemorySettings = {false, true};
    any.deviceHardware.threshold_GraphicsMemory = 0;
    s.androidSettings = {ten, any};
    s.allDevicesSettings.AdDelay = 1;
    s.lowEndDeviceSettings.AdDelay = 3;
    // A second mark besides AdDelay, so a test can see that the whole low-end switch set was
    // copied into the ad policy.
    s.lowEndDeviceSettings.adaptiveBanner = false;
    s.limitadsettings.AdDelay = 5;
    s.limitadsettings.banner = false;
    return s;
}

// Both overloads end in the JSON text path, so each test that applies settings also runs the
// parser, as a start with settings given as text would.
struct TierWorld : GameWorld {
    DeviceSettingsManager* manager = nullptr;

    // Settings given as text (entries' own battery threshold as written there).
    void apply(const std::string& text, const nlohmann::json& device) {
        // The device profile goes in first because ApplyDeviceSettings compares the rules with the
        // device at the moment it is called.
        setDevice(device);
        auto* o = w.createObject("AdController");
        auto* settings = o->addComponent<parkour::AdsSettings>();
        manager = o->addComponent<DeviceSettingsManager>();
        manager->_adsSettings = settings;
        manager->deviceSettingsJson = text;
        manager->ApplyDeviceSettings();
    }
    void apply(const DeviceSettings& s, const nlohmann::json& device, int battery = 20) {
        auto j = parkour::toJson(s);
        // The threshold is written on the entry and not in its deviceHardware block, because on
        // reading the entry's value replaces the one in the block.
        for (auto& e : j["androidSettings"]) e["threshold_BatteryLevel"] = battery;
        apply(j.dump(), device);
    }
};

struct Tiers : TierWorld, ::testing::Test {};

struct TierCase {
    const char* name;
    nlohmann::json device;
    int battery;
    // Parts of log lines that have to turn up in this order; a row lists just the ones that matter
    // to it.
    std::vector<const char*> lines;
    // Both can be true at once: a device may hit a low-end rule and a limited-ads rule in the same
    // pass.
    bool lowEnd, limit;
    int adDelay;
};

TEST(DeviceTiers, RulesFireByOsAndThresholdsAndTheTiersKeepTheirSwitches) {
    // Above every threshold in rules(), so a row that changes one value shows the effect of that
    // value alone.
    const nlohmann::json healthy = {{"os", "Android OS 10 / API-29"}, {"memory_mb", 8192}, {"graphics_memory_mb", 1024},
                                    {"battery", 0.9}};
    auto with = [&](nlohmann::json d) {
        nlohmann::json out = healthy;
        out.update(d);
        return out;
    };
    // At 3000 MB the Android 10 rule stays quiet (3000 > 2048) and the fallback fires (3000 ≤
    // 4096), limiting ads with a delay of 5. With 1000 MB and 100 MB of graphics memory both
    // Android 10 rules fire: the low-end set writes 3 first, then the limited set overwrites it
    // with 5.
    const TierCase cases[] = {
        {"healthy Android 10: all devices", healthy, 20, {"========== Android OS 10 Detected =============", "applying all settings"}, false, false, 1},
        {"RAM at the threshold: low-end", with({{"memory_mb", 2048}}), 20,
         {"Android OS 10 Detected", "========== Android OS 10 Has low Ram than threshold =============",
          "========== Applying Low End Settings ============="},
         true, false, 3},
        {"graphics low: limited ads", with({{"graphics_memory_mb", 256}}), 20, {"Has low Graphics than threshold"}, false, true, 5},
        {"battery 15 % under 20: limited", with({{"battery", 0.15}}), 20, {"Has low Battery than threshold"}, false, true, 5},
        {"battery 25 % over 20: quiet", with({{"battery", 0.25}}), 20, {"applying all settings"}, false, false, 1},
        {"no battery (-1): fires", with({{"battery", -1}}), 20, {"Has low Battery than threshold"}, false, true, 5},
        {"RAM and graphics: limited wins", with({{"memory_mb", 1000}, {"graphics_memory_mb", 100}}), 20,
         {"Applying Low End Settings", "Applying limit Ads Settings"}, true, true, 5},
        {"quiet Android 10 lets Any run", with({{"memory_mb", 3000}}), 20,
         {"Android OS 10 Detected", "========== Any Has low Ram than threshold ============="}, false, true, 5},
        {"no OS rule matches: only Any", with({{"memory_mb", 3000}, {"os", "Android OS 9 / API-28"}}), 20,
         {"========== Any Has low Ram than threshold ============="}, false, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each row, so the log searched below holds lines of this row only.
        TierWorld t;
        t.apply(rules(), c.device, c.battery);
        std::size_t at = 0;
        for (const char* line : c.lines) {
            // The search resumes at the last match instead of the start, which is what enforces
            // the order. It begins on the matched line itself, so two expected parts may also sit
            // in one log line.
            auto it = std::find_if(t.logs.begin() + static_cast<long>(at), t.logs.end(),
                                   [&](const std::string& l) { return l.find(line) != std::string::npos; });
            ASSERT_NE(it, t.logs.end()) << line;
            at = static_cast<std::size_t>(it - t.logs.begin());
        }
        EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd);
        EXPECT_EQ(AdConstants::limitAds, c.limit);
        EXPECT_EQ(AdConstants::adDelay, c.adDelay) << "the all-devices set leaves a tier's switches alone";
        // A delay of 1 is also what the policy holds when no settings are applied, so the number
        // alone cannot prove that the all-devices set ran; this log line does.
        EXPECT_EQ(t.logged("applying all settings"), !c.lowEnd && !c.limit);
        EXPECT_TRUE(t.logged("<================ Current Ads Settings ================>"));
        EXPECT_TRUE(t.manager->showProperity);
    }
}

// Rules for the device's own Android version are tried first, and the fallback rules run only if
// none of those fired.
TEST_F(Tiers, AFirstPassHitSuppressesTheFallbackRules) {
    // Android 10's RAM rule fires (low-end); the Any rule would have limited ads.
    apply(rules(), {{"os", "Android OS 10"}, {"memory_mb", 1000}, {"graphics_memory_mb", 1024}, {"battery", 0.9}});
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    // 1000 MB is under the fallback's 4096 as well, so this flag stays false only because the
    // second pass was skipped.
    EXPECT_FALSE(AdConstants::limitAds);
    EXPECT_FALSE(logged("========== Any Has low"));
    EXPECT_FALSE(AdConstants::showAdaptiveBannerAd);
    // The manager keeps the rule that fired, not the last one in the list.
    EXPECT_EQ(manager->currentAndroidDevice.os, AndroidOS::Android_10);
}

TEST_F(Tiers, TheSummaryListsTheTierFlagsAndTheSevenSwitches) {
    apply(rules(), {{"os", "Android OS 10"}, {"memory_mb", 8192}, {"graphics_memory_mb", 1024}, {"battery", 0.9}});
    // The summary is logged as a single entry with line breaks inside, so it is found by its first
    // words and then compared whole, including the order of the switches.
    auto it = std::find_if(logs.begin(), logs.end(), [](auto& l) { return l.starts_with("<================ Current"); });
    ASSERT_NE(it, logs.end());
    EXPECT_EQ(*it,
              "<================ Current Ads Settings ================>\nIs Low End: False\nIs Limit Ads: False\n"
              "Is Low Memory Ads: False\nShow Banner Ads: True\nshow Native Banner Ad: True\nShow Static Ad: True\n"
              "Show Interstitial Ad: True\nShow Rewarded Ad: True\nShow Rewarded Interstitial Ad: True\n"
              "Show App Open Ad: True\n<================ End ================>");
}

TEST(DeviceSettingsJson, NamesAndNumbersReadAlikeAndBadTextKeepsTheDefaults) {
    const std::string byName = R"({"platform": "Android", "androidSettings": [{"os": "Android_8_0",
        "deviceHardware": {"threshold_SystemMemory": 3000}}], "limitadsettings": {"AdDelay": 9}})";
    // The same settings with numbers: the platform as a plain 0 and the version as "6", a number
    // inside a string. Both spellings have to give equal structures.
    const std::string byNumber = R"({"platform": 0, "androidSettings": [{"os": "6",
        "deviceHardware": {"threshold_SystemMemory": 3000}}], "limitadsettings": {"AdDelay": 9}})";
    auto a = parkour::parseDeviceSettingsJson(byName);
    auto b = parkour::parseDeviceSettingsJson(byNumber);
    ASSERT_TRUE(a) << a.error().message;
    ASSERT_TRUE(b) << b.error().message;
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(a.value().androidSettings[0].os, AndroidOS::Android_8_0);
    // Neither the entry nor its hardware block gives a battery threshold, so the entry's default
    // of 20 is copied into the block.
    EXPECT_EQ(a.value().androidSettings[0].deviceHardware.threshold_BatteryLevel, 20) << "the entry's default wins";
    // The in-memory shape reads back as itself (apart from that battery copy).
    auto round = parkour::parseDeviceSettingsJson(parkour::toJson(a.value()).dump());
    // The round trip starts from a parsed value, in which the battery copy has already been made;
    // writing and reading it again therefore changes nothing.
    ASSERT_TRUE(round);
    EXPECT_EQ(round.value(), a.value());

    // Each second text is the part of the error that leads to the mistake: a line number for
    // broken JSON, otherwise the path of the field, with its index when it sits in an array.
    const std::pair<const char*, const char*> bad[] = {
        {"{", "line 1"},
        {"[]", "expected an object"},
        {R"({"androidSettings": [{"os": "Android_13"}]})", "androidSettings[0].os: unknown value \"Android_13\""},
        {R"({"androidSettings": [{"os": 12}]})", "androidSettings[0].os"},
        {R"({"platform": "Windows"})", "platform"},
        {R"({"lowEndDeviceSettings": {"banner": "yes"}})", "lowEndDeviceSettings.banner: expected true or false"},
        {R"({"androidSettings": [{"deviceHardware": {"threshold_SystemMemory": 1e99}}]})", "threshold_SystemMemory"},
    };
    for (auto [text, where] : bad) {
        auto r = parkour::parseDeviceSettingsJson(text);
        ASSERT_FALSE(r) << text;
        EXPECT_NE(r.error().message.find(where), std::string::npos) << r.error().message;
    }
}

// Reading fails as a whole: one field of the wrong type means that no tier is applied, even on a
// device with just 512 MB.
TEST_F(Tiers, UnreadableSettingsLogTheProblemAndLeaveEveryAdDefault) {
    apply(std::string(R"({"androidSettings": "lots"})"), nlohmann::json{{"memory_mb", 512}});
    EXPECT_TRUE(logged("Device settings could not be read (androidSettings: expected an array"));
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_EQ(AdConstants::adDelay, 1);
    // Still false because the manager stops before the point where a successful run sets it.
    EXPECT_FALSE(manager->showProperity);
}

TEST_F(Tiers, TheModelListMarksListedModelsLowEnd) {
    apply(rules(), {{"model", "OPPO CPH1853 (global)"}, {"memory_mb", 8192}, {"graphics_memory_mb", 4096}, {"battery", 1}});
    // The hardware is above the thresholds, so the tier rules leave the device alone and the flag
    // can only come from the model list below.
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    // An entry matches when the device's model contains it: "OPPO CPH1853" is found in "OPPO
    // CPH1853 (global)". The log then names the entry, not the full model.
    manager->ApplyDeviceModelSettings(R"({"Devices": ["Vivo 2007", "OPPO CPH1853"]})");
    EXPECT_TRUE(logged("========== OPPO CPH1853 Falls in low End Devices ============="));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    // A list that cannot be parsed is reported in the log and does not throw.
    manager->ApplyDeviceModelSettings("nonsense");
    EXPECT_TRUE(logged("Low-end device list could not be read"));
}


// Settings that cannot be written as JSON (a model name that is not UTF-8) give
// the exact formatting error instead of an exception out of the start-up.
TEST_F(Tiers, UnwritableSettingsReportTheExactFormattingError) {
    std::vector<std::string> errors, lines;
    // Errors are kept apart from all other levels, so the check below can demand that exactly one
    // error was logged and nothing else.
    w.logger().addListener([&](engine::LogLevel level, std::string_view text, bool) {
        (level == engine::LogLevel::Error ? errors : lines).emplace_back(text);
    });
    auto* o = w.createObject("AdController");
    auto* settings = o->addComponent<parkour::AdsSettings>();
    // The byte 0xFF cannot occur in valid UTF-8, and nlohmann::json throws by default when it has
    // to write such a string.
    settings->lowEndDevices.Devices = {"bad \xff model"};
    auto* tiers = o->addComponent<DeviceSettingsManager>();
    tiers->_adsSettings = settings;
    auto* m = o->addComponent<parkour::OrvoAnalysisManager>();
    ASSERT_NO_THROW(m->SetupPluginRemoteData());
    EXPECT_EQ(errors, std::vector<std::string>{"Json Low End Formatting Failed"});
    // The device settings themselves contain no bad text, so their defaults are still written and
    // logged although the low-end list failed.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Defaul Device Json Settings ", 0) == 0; }));
}

}  // namespace
}  // namespace analytics_test
