#pragma once
// The ad SDKs a world runs with. A bare world has none (game code checks);
// the program installs the simulated back ends (src/sim/ads) behind the
// recording decorators, a phone build the real SDKs behind the same decorators.

#include <memory>

#include "engine/sdk/ad_network/ad_network_sdk.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/sdk/native_ads/native_ad_holder.hpp"

namespace engine::sdk {

struct AdSdks {
    std::shared_ptr<mediation::MediationSdk> mediation;
    std::shared_ptr<ad_network::AdNetworkSdk> network;
    std::shared_ptr<native_ads::NativeAdSdk> native;
};

}  // namespace engine::sdk
