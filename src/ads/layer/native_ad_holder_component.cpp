/*
 * Creates one native-ad holder on first use and passes trigger entries on to it; without an SDK,
 * entries do nothing.
 */
#include "ads/layer/native_ad_holder_component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"

namespace parkour {

engine::sdk::native_ads::NativeAdHolder* NativeAdHolderComponent::holder() {
    if (!asked_) {
        // Set before the lookup, so a world without the SDK gets one warning, not one per entering
        // collider.
        asked_ = true;
        if (auto& sdk = world().adSdks().native)
            holder_ = sdk->createHolder(adUnitId);
        else
            world().logger().warning("NativeAdHolderComponent on \"" + gameObject().path() +
                                     "\": no native-ad SDK is installed; no ad is fetched here");
    }
    return holder_.get();
}

void NativeAdHolderComponent::onTriggerEnter(const engine::Collider&) {
    if (auto* h = holder()) h->triggerEntered();
}

}  // namespace parkour
