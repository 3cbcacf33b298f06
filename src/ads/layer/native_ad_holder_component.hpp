#pragma once
// The native-ad SDK's holder as a scene component: an in-world ad whose fetch
// is conditioned on a collider entering the object's trigger. It owns the
// SDK's holder, made on first use for adUnitId, and tells it of every
// collider that enters. Without a native-ad SDK it holds nothing.
//
// Scene field: adUnitId.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/sdk/native_ads/native_ad_holder.hpp"

namespace parkour {

class NativeAdHolderComponent : public engine::Component {
public:
    std::string adUnitId;

    // The SDK's holder; nullptr when the world has no native-ad SDK.
    engine::sdk::native_ads::NativeAdHolder* holder();

    void onTriggerEnter(const engine::Collider& other) override;

private:
    std::shared_ptr<engine::sdk::native_ads::NativeAdHolder> holder_;
    bool asked_ = false;
};

}  // namespace parkour
