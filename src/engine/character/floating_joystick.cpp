/*
 * Stores the thumb's vector on hold and hands it out through direction, which reads zero while
 * nothing is held.
 */
#include "engine/character/floating_joystick.hpp"

#include <cmath>

namespace engine {

glm::vec2 FloatingJoystick::direction() const {
    if (!held_ || glm::length(stick_) <= deadZone) return glm::vec2(0.0f);
    return stick_;
}

void FloatingJoystick::hold(glm::vec2 stick) {
    // Comparisons with NaN are false, so one would pass the clamp below and stay in stick_.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = glm::vec2(0.0f);
    float len = glm::length(stick);
    stick_ = len > 1.0f ? stick / len : stick;
    held_ = true;
}

void FloatingJoystick::reset() {
    stick_ = glm::vec2(0.0f);
    held_ = false;
}

}  // namespace engine
