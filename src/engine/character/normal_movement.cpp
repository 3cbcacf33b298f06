/*
 * Derives the next velocity from the current one: the planar part moves a bounded step towards the
 * wished velocity, while jump, ground contact or gravity decides the vertical part.
 */
#include "engine/character/normal_movement.hpp"

#include <algorithm>
#include <cmath>

#include "engine/character/character_actor.hpp"

namespace engine {

namespace {
glm::vec2 moveTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
    glm::vec2 d = to - from;
    float len = glm::length(d);
    return len <= maxStep || len == 0.0f ? to : from + d / len * maxStep;
}
}  // namespace

void NormalMovement::setPlanarSpeedLimit(float v) {
    // A non-finite limit leaves the old one in place; a negative one becomes 0.
    if (std::isfinite(v)) baseSpeedLimit = std::max(0.0f, v);
}

glm::vec3 NormalMovement::velocityFor(const CharacterActor& actor, const CharacterInput& input, glm::vec3 v, float dt) {
    glm::vec3 wish = actor.planarDirection(input.move) * std::max(0.0f, baseSpeedLimit);
    const bool grounded = actor.isGrounded();
    // The vec2's second part is world z. With acceleration 50 and dt 0.02 the step is 1, so
    // reaching speed 6 from rest takes six calls.
    glm::vec2 planar = moveTowards({v.x, v.z}, {wish.x, wish.z}, (grounded ? acceleration : airAcceleration) * dt);
    float vy = v.y;
    if (grounded && input.jump)
        vy = jumpSpeed;
    else if (grounded)
        vy = dt > 0 ? -actor.groundGap() / dt : 0.0f;  // settle onto the ground and stay on it down slopes
    else
        vy -= gravity * dt;
    return {planar.x, vy, planar.y};
}

}  // namespace engine
