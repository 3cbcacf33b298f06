#pragma once
// Port of the native-ad SDK's holder: an in-world ad whose fetch is
// conditioned on a collider entering its trigger. The holder reports each
// impression; re-arming the condition lets the next pass fetch a fresh ad.

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/ad_common/subscription.hpp"

namespace engine::sdk::native_ads {

struct AdImpressionEventArgs {
    std::string adUnitId;
    std::string networkName;
};

class NativeAdHolder {
public:
    virtual ~NativeAdHolder() = default;
    // `sender` is the holder itself, as the SDK's event passes it.
    using ImpressionHandler = std::function<void(const NativeAdHolder& sender, const AdImpressionEventArgs& e)>;
    virtual Subscription onAdImpression(ImpressionHandler handler) = 0;
    // A collider entered the holder's trigger: the SDK fetches an ad if the condition is armed.
    virtual void triggerEntered() = 0;
    virtual void resetTriggerByColliderAdFetchCondition() = 0;
    virtual const std::string& adUnitId() const = 0;
};

class NativeAdSdk {
public:
    virtual ~NativeAdSdk() = default;
    virtual std::shared_ptr<NativeAdHolder> createHolder(const std::string& adUnitId) = 0;
};

}  // namespace engine::sdk::native_ads
