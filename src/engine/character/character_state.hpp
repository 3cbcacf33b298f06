#pragma once
// A movement state of a character (normal movement; later climbing, ...).
// The actor asks the state controller's current state for the velocity of
// each physics step.

#include <glm/glm.hpp>

#include "engine/character/character_input.hpp"
#include "engine/core/component.hpp"

namespace engine {

class CharacterActor;

class CharacterState : public Component {
public:
    virtual glm::vec3 velocityFor(const CharacterActor& actor, const CharacterInput& input, glm::vec3 velocity,
                                  float dt) = 0;
};

}  // namespace engine
