/*
 * The tag must be on the collider's own object, while the actor may sit on a parent; without an
 * actor nothing is resized.
 */
#include "level/player_scale_trigger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "level/player_actor.hpp"

namespace parkour {

void PlayerScaleTrigger::onTriggerEnter(const engine::Collider& other) {
    if (!other.gameObject().compareTag(playerTag)) return;
    if (auto* actor = actorOf(&other.gameObject()))
        actor->setSize({scale.x, scale.y}, engine::SizeReference::Bottom);
}

}  // namespace parkour
