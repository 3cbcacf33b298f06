#pragma once
// Once per run, during ad start-up: compares the device with the
// device-tier records, decides whether it is low-end or on the limited-ads
// tier, and writes the matching switch set into AdConstants. Runs before the
// mediation SDK is initialised, so every format starts under the final flags.
//
// Scene fields: _adsSettingsPrefab (template holding an AdsSettings),
// _adsSettings (an AdsSettings already in the scene, optional),
// deviceSettingsJson (text; empty: the records' own serialisation).
// The rest are read-only mirrors of the result.

#include <string>

#include "ads/policy/ads_settings.hpp"
#include "ads/policy/device_settings.hpp"
#include "engine/core/component.hpp"
#include "engine/scene/template_ref.hpp"

namespace parkour {

class DeviceSettingsManager : public engine::Component {
public:
    engine::TemplateRef _adsSettingsPrefab;
    engine::Handle<AdsSettings> _adsSettings;
    std::string deviceSettingsJson;
    AndroidDevice currentAndroidDevice;
    IOSDevice currentIosDevice;
    LowEndDevices lowendDevices;
    bool showProperity = false;
    bool lowEndDeviceSettings = false;
    bool LimitAdsDeviceSettings = false;
    bool LowMemoryAdsSettings = false;
    bool ShowBanner = false;
    bool ShowNativeBanner = false;
    bool ShowStatic = false;
    bool ShowInterstitial = false;
    bool ShowRewarded = false;
    bool ShowRewardedInterstitial = false;
    bool showAppOpenAd = false;

    void ApplyDeviceSettings();
    void CheckDevice();
    void SetAdsControl(const DeviceLowMemorySettings& lowmemorySettings);
    void ApplyAllAdsSettings();
    void ApplyLowMemorySettings();
    void ApplyDeviceModelSettings(const std::string& json);
    void ShowReadOnlyProperties();

private:
    // The three hardware tests of one entry; true when any fired.
    bool runHardwareTests(const DeviceHardwareSettings& hw, std::string_view name);
    DeviceSettings& settings();
    DeviceSettings fallback_;  // when there is no ad-settings object
};

// Copies a switch set into the AdConstants flags; the all-devices step leaves
// the adaptive-banner switch alone.
void applyAdsControl(const AdsControl& c, bool includeAdaptiveBanner);

}  // namespace parkour
