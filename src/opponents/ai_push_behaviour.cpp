/*
 * Shoves a tagged object some time after a collision with it begins. onCollisionEnter starts the
 * animation and schedules the impulses; there is no cooldown, so each new contact schedules its
 * own push.
 */
#include "opponents/ai_push_behaviour.hpp"

#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void AiPushBehaviour::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag(targetTag)) return;
    if (engine::Animator* a = animator.get()) a->setTrigger(pushTriggerParameter);
    // Both ends are held by handle: either may be gone when the push lands.
    world().tweens().delayedCall(kPushDelaySeconds, [self = engine::Handle<AiPushBehaviour>(this),
                                                     other = collision.gameObject->handle()] {
        AiPushBehaviour* pusher = self.get();
        engine::GameObject* target = other.get();
        if (!pusher || !target) return;
        // Looked up on the struck object itself; without a rigid body there the push does nothing.
        if (auto* rb = target->getComponent<engine::Rigidbody>()) {
            // The two impulses add up: with the default factors, a level pusher gives 10 forward
            // and 0.5 up.
            rb->addForce(pusher->transform().forward() * pusher->impactForce, engine::ForceMode::Impulse);
            rb->addForce(glm::vec3(0, 1, 0) * pusher->upWardFactor, engine::ForceMode::Impulse);
        }
    });
}

}  // namespace parkour
