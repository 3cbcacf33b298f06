/*
 * Assigns the limit instead of adding to it, so entering a pad of speed 10 twice still gives 10. A
 * player without a movement state is only logged, with "(none)" standing for a null player.
 */
#include "level/player_boost_switch.hpp"

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "level/player_actor.hpp"

namespace parkour {

void PlayerBoostSwitch::SwitchBoost(engine::GameObject* player) {
    engine::NormalMovement* movement = normalMovementOf(actorOf(player));
    if (!movement) {
        world().logger().warning("PlayerBoostSwitch on \"" + gameObject().path() + "\": \"" +
                                 (player ? player->path() : std::string("(none)")) +
                                 "\" has no character actor with a normal-movement state; no boost");
        return;
    }
    movement->setPlanarSpeedLimit(speed);
}

}  // namespace parkour
