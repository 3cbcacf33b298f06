#pragma once
// The scene-authored ad-settings object: the device-tier records a build
// ships with. It lives in a template (data/templates/ads_settings.json) that
// the device-settings component copies at start-up.
//
// Scene fields: deviceSettings (the records, in either JSON shape),
// lowEndDevices ({"Devices": [model texts]}).

#include "ads/policy/device_settings.hpp"
#include "engine/core/component.hpp"

namespace parkour {

class AdsSettings : public engine::Component {
public:
    DeviceSettings deviceSettings;
    LowEndDevicesRoot lowEndDevices;
};

}  // namespace parkour
