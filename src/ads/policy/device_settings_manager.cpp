/*
 * Measures the device against the tier records and writes the resulting ad switches into the
 * static AdConstants flags. ApplyDeviceSettings finds the records, passes them through JSON text
 * and hands over to CheckDevice, which runs the hardware tests of the matching entries. A test
 * that fires goes through SetAdsControl, which raises a tier flag and copies that tier's switches;
 * ApplyDeviceModelSettings reaches the same method from a list of model names. Each copied set
 * overwrites the one before, so the order of the steps decides the final switches.
 */
#include "ads/policy/device_settings_manager.hpp"

#include "ads/policy/ad_constants.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/instantiate.hpp"

namespace parkour {

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void applyAdsControl(const AdsControl& c, bool includeAdaptiveBanner) {
    AdConstants::showBannerAd = c.banner;
    if (includeAdaptiveBanner) AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
    AdConstants::showNativeBannerAd = c.native;
    AdConstants::showStaticAd = c.staticAd;
    AdConstants::showInterstitialAd = c.interstitialAd;
    AdConstants::showRewardedAd = c.RewardedAd;
    AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
    AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
    AdConstants::showAdmobAppOpen = c.AdmobAppOpenAd;
    AdConstants::adDelay = c.AdDelay;
}

// Returned by reference, so the platform set in CheckDevice lands in the live record. fallback_
// stands in when _adsSettings is empty, which spares the callers a null test.
DeviceSettings& DeviceSettingsManager::settings() { return _adsSettings ? _adsSettings->deviceSettings : fallback_; }

void DeviceSettingsManager::ApplyDeviceSettings() {
    auto& log = world().logger();
    // A template takes precedence over an object assigned in the scene: its component replaces
    // _adsSettings. If the copy fails or holds no AdsSettings, the method ends before any ad flag
    // changes, even when a scene object was there to use.
    if (_adsSettingsPrefab) {
        auto copy = engine::instantiate(world(), _adsSettingsPrefab, &gameObject());
        if (!copy) {
            log.error("Device settings: the ad-settings template could not be copied: " + copy.error().message);
            return;
        }
        auto* s = copy.value()->getComponentInChildren<AdsSettings>(true);
        if (!s) {
            log.error("Device settings: the template " + _adsSettingsPrefab.path + " holds no AdsSettings");
            return;
        }
        _adsSettings = s;
    }
    if (!_adsSettings) {
        log.error("Device settings: no ad-settings object; the ad defaults stay");
        return;
    }
    // Text already in the field, such as the one OnFetchAdsSettings stores, wins over the object's
    // own records. The serialised records also stay in the field, so a second call parses that
    // text and does not look at the records again.
    if (deviceSettingsJson.empty()) deviceSettingsJson = toJson(_adsSettings->deviceSettings).dump();
    auto parsed = parseDeviceSettingsJson(deviceSettingsJson);
    if (!parsed) {
        log.error("Device settings could not be read (" + parsed.error().message + "); the ad defaults stay");
        return;
    }
    // Replaced only after a successful parse, so unreadable text leaves the old records whole. It
    // has to precede CheckDevice, which reads the records through settings().
    _adsSettings->deviceSettings = std::move(parsed.value());
    CheckDevice();
}

// The tests are independent, so one entry can call SetAdsControl up to three times and the raised
// flags add up. The comparisons include the limit: with a memory threshold of 2048, a device
// reporting exactly 2048 fires.
bool DeviceSettingsManager::runHardwareTests(const DeviceHardwareSettings& hw, std::string_view name) {
    auto& log = world().logger();
    const engine::Device& dev = world().device();
    const std::string n(name);
    bool fired = false;
    if (dev.systemMemorySize() <= hw.threshold_SystemMemory) {
        log.log("========== " + n + " Has low Ram than threshold =============");
        SetAdsControl(hw.onLowMemorySettings);
        fired = true;
    }
    if (dev.graphicsMemorySize() <= hw.threshold_GraphicsMemory) {
        log.log("========== " + n + " Has low Graphics than threshold =============");
        SetAdsControl(hw.onlowGraphicsMemorySettings);
        fired = true;
    }
    // A device that reports no battery (-1) counts as below every threshold.
    if (dev.batteryLevel() <= static_cast<float>(hw.threshold_BatteryLevel) / 100.0f) {
        // The whole-number threshold is divided by 100 to fit the level's scale: 20 becomes 0.2,
        // so a level of 0.15 gets here and 0.5 does not.
        log.log("========== " + n + " Has low Battery than threshold =============");
        SetAdsControl(hw.onLowBatterySettings);
        fired = true;
    }
    return fired;
}

void DeviceSettingsManager::CheckDevice() {
    DeviceSettings& s = settings();
    s.platform = DeviceType::Android;
    const std::string& os = world().device().operatingSystem();
    bool matched = false;
    for (const AndroidDevice& entry : s.androidSettings) {
        const std::string_view name = androidOsName(entry.os);
        // The name may stand anywhere in the system text. An empty name has to be skipped, because
        // find() locates an empty string in any text and the entry would match every device.
        if (name.empty() || os.find(name) == std::string::npos) continue;
        world().logger().log("========== " + std::string(name) + " Detected =============");
        currentAndroidDevice = entry;
        // The call stands to the left of || so that it runs for each matching entry. The other way
        // round, short-circuiting would skip the tests of later entries once one had fired.
        matched = runHardwareTests(entry.deviceHardware, name) || matched;
    }
    // matched means that a hardware test fired, not that the system was recognised. A device whose
    // own entry passes all three tests is still measured against the Any entries.
    if (!matched)
        for (const AndroidDevice& entry : s.androidSettings)
            if (entry.os == AndroidOS::Any) runHardwareTests(entry.deviceHardware, enumName(AndroidOS::Any));
    // The all-devices set goes only to devices on neither tier: applied after
    // a tier hit it would overwrite the tier's switches and make it pointless.
    if (!AdConstants::isLowEndDevice && !AdConstants::limitAds) ApplyAllAdsSettings();
    ShowReadOnlyProperties();
}

// The flags are only raised here, never cleared, so a call with both fields false applies again
// whatever tier is already up. With both flags up the limit set is written second and wins: banner
// true in the low-end set and false in the limit set ends as false.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& m) {
    if (m.lowEndDevice) AdConstants::isLowEndDevice = true;
    if (m.limitAds) AdConstants::limitAds = true;
    const DeviceSettings& s = settings();
    if (AdConstants::isLowEndDevice) {
        world().logger().log("========== Applying Low End Settings =============");
        applyAdsControl(s.lowEndDeviceSettings, true);
    }
    if (AdConstants::limitAds) {
        world().logger().log("========== Applying limit Ads Settings =============");
        applyAdsControl(s.limitadsettings, true);
    }
}

void DeviceSettingsManager::ApplyAllAdsSettings() {
    world().logger().log("applying all settings");
    applyAdsControl(settings().allDevicesSettings, false);
    world().logger().log("applied all settings");
}

void DeviceSettingsManager::ApplyLowMemorySettings() {
    world().logger().log("========== Applying Low Memory Ads Settings =============");
    LowMemoryAdsSettings = true;
    applyAdsControl(settings().lowMemorySettings, true);
}

// Names are matched as case-sensitive parts of the model text, so "A10" also hits "A105". Names in
// the list must not be empty, since an empty one is found in every model.
void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
    auto parsed = parseLowEndDevicesJson(json);
    if (!parsed) {
        world().logger().error("Low-end device list could not be read (" + parsed.error().message + ")");
        return;
    }
    lowendDevices = std::move(parsed.value());
    const std::string& model = world().device().deviceModel();
    world().logger().log("========== Current Device: " + model + " =============");
    for (const std::string& name : lowendDevices.Devices) {
        if (model.find(name) == std::string::npos) continue;
        world().logger().log("========== " + name + " Falls in low End Devices =============");
        SetAdsControl(DeviceLowMemorySettings{true, false});
    }
}

// The copy goes one way, from the flags to the members, and is a snapshot: later flag changes show
// only after another call. LowMemoryAdsSettings is printed but not copied, as
// ApplyLowMemorySettings sets it on this object.
void DeviceSettingsManager::ShowReadOnlyProperties() {
    showProperity = true;
    lowEndDeviceSettings = AdConstants::isLowEndDevice;
    LimitAdsDeviceSettings = AdConstants::limitAds;
    ShowBanner = AdConstants::showBannerAd;
    ShowNativeBanner = AdConstants::showNativeBannerAd;
    ShowStatic = AdConstants::showStaticAd;
    ShowInterstitial = AdConstants::showInterstitialAd;
    ShowRewarded = AdConstants::showRewardedAd;
    ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
    showAppOpenAd = AdConstants::showApplovinAppOpen;
    std::string summary = "<================ Current Ads Settings ================>\n";
    summary += std::string("Is Low End: ") + boolText(lowEndDeviceSettings) + "\n";
    summary += std::string("Is Limit Ads: ") + boolText(LimitAdsDeviceSettings) + "\n";
    summary += std::string("Is Low Memory Ads: ") + boolText(LowMemoryAdsSettings) + "\n";
    summary += std::string("Show Banner Ads: ") + boolText(ShowBanner) + "\n";
    summary += std::string("show Native Banner Ad: ") + boolText(ShowNativeBanner) + "\n";
    summary += std::string("Show Static Ad: ") + boolText(ShowStatic) + "\n";
    summary += std::string("Show Interstitial Ad: ") + boolText(ShowInterstitial) + "\n";
    summary += std::string("Show Rewarded Ad: ") + boolText(ShowRewarded) + "\n";
    summary += std::string("Show Rewarded Interstitial Ad: ") + boolText(ShowRewardedInterstitial) + "\n";
    summary += std::string("Show App Open Ad: ") + boolText(showAppOpenAd) + "\n";
    summary += "<================ End ================>";
    world().logger().log(summary);
}

}  // namespace parkour
