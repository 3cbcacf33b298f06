#pragma once
// Re-arms the native-ad holder on its object 15 s of game time after the
// player leaves the holder's trigger, so the next pass can fetch a fresh ad,
// and logs every impression the holder reports. Each exit starts its own
// wait; a paused game (time scale 0) pauses them.

#include "ads/layer/native_ad_holder_component.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/sdk/ad_common/subscription.hpp"

namespace parkour {

class NativeAdExitHandler : public engine::Component {
public:
    static constexpr double kResetSeconds = 15.0;
    static constexpr const char* kPlayerTag = "Player";

    engine::Handle<NativeAdHolderComponent> nativeAdHolder;

    void awake() override;
    void onDestroy() override;
    void onTriggerExit(const engine::Collider& other) override;

    void HandleAdImpressionEvent(const engine::sdk::native_ads::NativeAdHolder& sender,
                                 const engine::sdk::native_ads::AdImpressionEventArgs& e);
    engine::Routine ResetImmersiveAd();

private:
    engine::sdk::Subscription impressions_;
};

}  // namespace parkour
