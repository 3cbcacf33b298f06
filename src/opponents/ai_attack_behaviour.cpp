/*
 * Starts a random attack animation while a tagged object stays in the trigger, then waits out a
 * cooldown. `canAttack` is the gate: onTriggerStay clears it and a delayed call sets it again, so
 * contacts in between return at once.
 */
#include "opponents/ai_attack_behaviour.hpp"

#include "engine/physics/collider.hpp"
#include "engine/platform/random.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void AiAttackBehaviour::onTriggerStay(const engine::Collider& other) {
    if (!canAttack || !other.gameObject().compareTag(targetTag)) return;
    if (attackTriggerParameter.empty()) {
        if (!warnedNoTriggers_)
            world().logger().warning("AiAttackBehaviour on \"" + gameObject().path() +
                                     "\": attackTriggerParameter is empty; it never attacks");
        warnedNoTriggers_ = true;
        return;
    }
    // Indexes the vector directly, so it relies on range leaving out its upper bound: three names
    // must give 0, 1 or 2. The empty check above guarantees at least one.
    int i = world().random().range(0, static_cast<int>(attackTriggerParameter.size()));
    if (engine::Animator* a = animator.get()) {
        a->setTrigger(attackTriggerParameter[static_cast<std::size_t>(i)]);
    } else if (!warnedNoAnimator_) {
        world().logger().warning("AiAttackBehaviour on \"" + gameObject().path() +
                                 "\": no animator; the attack cools down unseen");
        warnedNoAnimator_ = true;
    }
    // Cleared also when there is no animator, so the cooldown runs the same either way.
    canAttack = false;
    // The delayed call belongs to no object: it reaches the behaviour through
    // a handle, so an opponent removed while cooling down is simply skipped.
    world().tweens().delayedCall(kCooldownSeconds, [self = engine::Handle<AiAttackBehaviour>(this)] {
        if (AiAttackBehaviour* b = self.get()) b->canAttack = true;
    });
}

}  // namespace parkour
