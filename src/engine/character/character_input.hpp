#pragma once

#include <glm/glm.hpp>

namespace engine {

// One physics step's worth of what the player asks of the character.
struct CharacterInput {
    glm::vec2 move{0.0f};  // x to the right, y forward, length at most 1
    bool jump = false;     // pressed since the last step
};

}  // namespace engine
