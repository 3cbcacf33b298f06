/*
 * Registers the ad components with the type registry, giving the names under which their fields
 * and methods can be reached as data.
 */
#include "ads/policy/register_ads.hpp"

#include "ads/policy/ad_layer_start.hpp"
#include "ads/policy/ads_settings.hpp"
#include "ads/policy/device_settings_codec.hpp"
#include "ads/policy/device_settings_manager.hpp"
#include "engine/scene/type_registry.hpp"

namespace parkour {

void registerAdsTypes(engine::TypeRegistry& types) {
    // The ad layer as the ads start-up reaches it (registered with the layer).
    types.component<AdLayerStart>("AdLayerStart");
    // Both fields hold structured records, so the FieldCodec specialisations from
    // device_settings_codec.hpp must be visible here. Their parse step passes a reader's error on
    // and leaves the target record untouched.
    types.component<AdsSettings>("AdsSettings")
        .field("deviceSettings", &AdsSettings::deviceSettings)
        .field("lowEndDevices", &AdsSettings::lowEndDevices);
    using M = DeviceSettingsManager;
    // The strings are the outside names and are independent of the C++ identifiers, so renaming a
    // member must not change its string. CheckDevice, SetAdsControl and the current-device records
    // are not registered and stay reachable from C++ only.
    types.component<M>("DeviceSettingsManager")
        .field("_adsSettingsPrefab", &M::_adsSettingsPrefab)
        .field("_adsSettings", &M::_adsSettings)
        .field("deviceSettingsJson", &M::deviceSettingsJson)
        .field("showProperity", &M::showProperity)
        .field("lowEndDeviceSettings", &M::lowEndDeviceSettings)
        .field("LimitAdsDeviceSettings", &M::LimitAdsDeviceSettings)
        .field("LowMemoryAdsSettings", &M::LowMemoryAdsSettings)
        .field("ShowBanner", &M::ShowBanner)
        .field("ShowNativeBanner", &M::ShowNativeBanner)
        .field("ShowStatic", &M::ShowStatic)
        .field("ShowInterstitial", &M::ShowInterstitial)
        .field("ShowRewarded", &M::ShowRewarded)
        .field("ShowRewardedInterstitial", &M::ShowRewardedInterstitial)
        .field("showAppOpenAd", &M::showAppOpenAd)
        .method("ApplyDeviceSettings", &M::ApplyDeviceSettings)
        .method("ApplyAllAdsSettings", &M::ApplyAllAdsSettings)
        .method("ApplyLowMemorySettings", &M::ApplyLowMemorySettings)
        .method("ApplyDeviceModelSettings", &M::ApplyDeviceModelSettings)
        .method("ShowReadOnlyProperties", &M::ShowReadOnlyProperties);
}

}  // namespace parkour
