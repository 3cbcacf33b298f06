#pragma once
// A volume that resizes the player's body on entry (width scale.x, height
// scale.y, feet kept in place), to squeeze under a beam. Leaving does not
// undo it: a second volume with the earlier size does.
//
// Scene fields: playerTag, scale ([width, height, unused]).

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace parkour {

class PlayerScaleTrigger : public engine::Component {
public:
    std::string playerTag = "Player";
    glm::vec3 scale{0.8f, 1.8f, 1.0f};

    void onTriggerEnter(const engine::Collider& other) override;
};

}  // namespace parkour
