/*
 * Chains actorOf and animatorOf; a player without an actor or animator is skipped without a
 * message.
 */
#include "level/player_animator_trigger.hpp"

#include "engine/animation/animator.hpp"
#include "level/player_actor.hpp"

namespace parkour {

void PlayerAnimatorTrigger::PlayAnimatorTrigger(engine::GameObject* player) {
    if (engine::Animator* animator = animatorOf(actorOf(player))) animator->setTrigger(triggerName);
}

}  // namespace parkour
