#pragma once
// Walking, running and jumping: the stick turns into a planar velocity up to
// the base speed limit, reached at a finite acceleration (so pushes and wind
// still show); gravity pulls while airborne; jump works from the ground.

#include "engine/character/character_state.hpp"

namespace engine {

class NormalMovement final : public CharacterState {
public:
    float baseSpeedLimit = 6.0f;    // units per second on the plane
    float acceleration = 50.0f;     // on the ground, units/s²
    float airAcceleration = 15.0f;  // in the air
    float gravity = 20.0f;          // units/s², downwards
    float jumpSpeed = 8.0f;         // upward speed at take-off

    float planarSpeedLimit() const { return baseSpeedLimit; }
    void setPlanarSpeedLimit(float v);

    glm::vec3 velocityFor(const CharacterActor& actor, const CharacterInput& input, glm::vec3 velocity,
                          float dt) override;
};

}  // namespace engine
