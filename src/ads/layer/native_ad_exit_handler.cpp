/*
 * Links a native-ad holder to the player's movement through its trigger. awake finds the holder
 * and subscribes to its impressions, and each player exit starts a delayed routine that resets the
 * holder's fetch condition.
 */
#include "ads/layer/native_ad_exit_handler.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace native = engine::sdk::native_ads;

void NativeAdExitHandler::awake() {
    nativeAdHolder = gameObject().getComponent<NativeAdHolderComponent>();
    native::NativeAdHolder* holder = nativeAdHolder ? nativeAdHolder->holder() : nullptr;
    if (!holder) {
        // Warns only when the component is missing; a component that has no holder yet returns
        // quietly, without a subscription.
        if (!nativeAdHolder)
            world().logger().warning("NativeAdExitHandler on \"" + gameObject().path() +
                                     "\": no NativeAdHolderComponent on the same object");
        return;
    }
    impressions_ = holder->onAdImpression(
        [this](const native::NativeAdHolder& sender, const native::AdImpressionEventArgs& e) {
            HandleAdImpressionEvent(sender, e);
        });
}

// The impression callback captures this, so the subscription must not outlive the component.
void NativeAdExitHandler::onDestroy() { impressions_.reset(); }

void NativeAdExitHandler::HandleAdImpressionEvent(const native::NativeAdHolder&, const native::AdImpressionEventArgs&) {
    world().logger().log("Ad impression event received!");
}

void NativeAdExitHandler::onTriggerExit(const engine::Collider& other) {
    if (other.gameObject().compareTag(kPlayerTag)) startRoutine(ResetImmersiveAd());
}

engine::Routine NativeAdExitHandler::ResetImmersiveAd() {
    co_await engine::WaitForSeconds(kResetSeconds);
    world().logger().log("ResetTriggerByColliderAdFetchCondition");
    // Looked up again after the wait, since the holder may have gone in the meantime.
    if (NativeAdHolderComponent* h = nativeAdHolder.get())
        if (native::NativeAdHolder* holder = h->holder()) holder->resetTriggerByColliderAdFetchCondition();
}

}  // namespace parkour
