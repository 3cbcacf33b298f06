#pragma once
// A boost pad: SwitchBoost(player), bound to a trigger volume's entry event,
// sets the player's base speed limit to `speed`. It lasts until something
// else sets the limit; a respawn restores the level's starting speed 2 s later.
//
// Scene field: speed (default 10).

#include "engine/core/component.hpp"

namespace engine {
class GameObject;
}

namespace parkour {

class PlayerBoostSwitch : public engine::Component {
public:
    float speed = 10;

    void SwitchBoost(engine::GameObject* player);
};

}  // namespace parkour
