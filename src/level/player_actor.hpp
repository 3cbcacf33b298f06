#pragma once
// What level code needs of the player's character: its actor, the
// normal-movement state under it (whose planar base speed limit is the
// player's speed) and the animator of the skin it wears.

#include "engine/character/character_actor.hpp"
#include "engine/character/normal_movement.hpp"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace parkour {

// The actor on `player` or on one of its parents (a trigger may report a child collider).
engine::CharacterActor* actorOf(engine::GameObject* player);
// The actor's normal-movement state, found through its state controller among its children.
engine::NormalMovement* normalMovementOf(engine::CharacterActor* actor);
// The current skin's animator (the actor takes it from the skin switcher), or null.
engine::Animator* animatorOf(engine::CharacterActor* actor);

}  // namespace parkour
