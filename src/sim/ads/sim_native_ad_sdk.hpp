#pragma once
// The simulated native-ad SDK: a holder fetches an ad when a collider enters
// its trigger while its fetch condition is armed, reports the impression on
// the next frame, and stays disarmed until the game re-arms it.

#include <memory>

#include "engine/sdk/native_ads/native_ad_holder.hpp"
#include "sim/ads/ad_sim_context.hpp"

namespace sim::ads {

class SimNativeAdSdk final : public engine::sdk::native_ads::NativeAdSdk {
public:
    explicit SimNativeAdSdk(std::shared_ptr<AdSimContext> ctx) : ctx_(std::move(ctx)) {}
    std::shared_ptr<engine::sdk::native_ads::NativeAdHolder> createHolder(const std::string& adUnitId) override;

private:
    std::shared_ptr<AdSimContext> ctx_;
};

}  // namespace sim::ads
