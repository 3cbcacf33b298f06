/*
 * Books camera turns to a frame number, so a turn is handed out only in the frame it was meant
 * for.
 */
#include "engine/render_model/orbit_input.hpp"

#include <cmath>

#include "engine/world/world.hpp"

namespace engine {

OrbitInput& OrbitInput::of(World& world) { return world.service<OrbitInput>(); }

void OrbitInput::addTurn(glm::vec2 degrees) {
    if (!std::isfinite(degrees.x) || !std::isfinite(degrees.y)) return;
    // After frame 7 has ended a turn is booked to 8, the next count.
    const long long frame = world_.time().frameCount() + (world_.inFrame() ? 0 : 1);
    if (turnFrame_ != frame) turn_ = glm::vec2(0.0f);
    turn_ += degrees;
    turnFrame_ = frame;
}

glm::vec2 OrbitInput::takeTurn() {
    const glm::vec2 t = turnFrame_ == world_.time().frameCount() ? turn_ : glm::vec2(0.0f);
    turn_ = glm::vec2(0.0f);
    turnFrame_ = -1;
    return t;
}

}  // namespace engine
