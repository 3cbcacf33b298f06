#pragma once
// PlayAnimatorTrigger(player), bound to a scene event, fires the trigger
// parameter `triggerName` on the animator of the skin the player wears (a
// button press, a wave at a checkpoint).
//
// Scene field: triggerName (default "Press").

#include <string>

#include "engine/core/component.hpp"

namespace engine {
class GameObject;
}

namespace parkour {

class PlayerAnimatorTrigger : public engine::Component {
public:
    std::string triggerName = "Press";

    void PlayAnimatorTrigger(engine::GameObject* player);
};

}  // namespace parkour
