/*
 * Leads from a player object to its actor, and from the actor to its movement state or animator.
 * Null passes through each function, so calls can be nested and only the last result needs a test.
 */
#include "level/player_actor.hpp"

#include "engine/animation/animator.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/core/game_object.hpp"

namespace parkour {

engine::CharacterActor* actorOf(engine::GameObject* player) {
    return player ? player->getComponentInParent<engine::CharacterActor>() : nullptr;
}

engine::NormalMovement* normalMovementOf(engine::CharacterActor* actor) {
    if (!actor) return nullptr;
    auto* controller = actor->gameObject().getComponentInChildren<engine::CharacterStateController>(true);
    return controller ? controller->getState<engine::NormalMovement>() : nullptr;
}

engine::Animator* animatorOf(engine::CharacterActor* actor) { return actor ? actor->animator().get() : nullptr; }

}  // namespace parkour
