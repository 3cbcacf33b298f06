/*
 * Stores the thumb's stick vector, capped at length 1, and moves the ring and knob to match. A
 * press moves the ring only; holding sets the stick and redraws the knob; a reset undoes both. The
 * ring's rest position is captured once, before a press first moves it, so a reset can restore it.
 */
#include "engine/character/floating_joystick.hpp"

#include <cmath>

namespace engine {

glm::vec2 FloatingJoystick::direction() const {
    // The dead zone cuts without rescaling: at 0.2, a length of 0.2 reads zero and 0.3 stays 0.3.
    if (!held_ || glm::length(stick_) <= deadZone) return glm::vec2(0.0f);
    return stick_;
}

void FloatingJoystick::awake() {
    if (background) {
        backgroundRest_ = background->anchoredPosition();
        restKnown_ = true;
    }
    placeHandle();
}

void FloatingJoystick::pressAt(glm::vec2 screenPoint, glm::vec2 screenSize) {
    if (!background || !std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return;
    // Covers a ring assigned after awake().
    if (!restKnown_) {
        backgroundRest_ = background->anchoredPosition();
        restKnown_ = true;
    }
    background->placePivotAt(screenPoint, screenSize);
}

void FloatingJoystick::hold(glm::vec2 stick) {
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = glm::vec2(0.0f);
    float len = glm::length(stick);
    stick_ = len > 1.0f ? stick / len : stick;
    held_ = true;
    placeHandle();
}

void FloatingJoystick::reset() {
    stick_ = glm::vec2(0.0f);
    held_ = false;
    if (background && restKnown_) background->setAnchoredPosition(backgroundRest_);
    placeHandle();
}

float FloatingJoystick::dragRadius(glm::vec2 screenSize) const {
    if (!background) return 0.0f;
    return background->screenRect(screenSize).width * 0.5f * handleRange;
}

void FloatingJoystick::placeHandle() {
    if (!handle) return;
    const float radius = background ? background->rect().width * 0.5f * handleRange : 0.0f;
    handle->setAnchoredPosition(stick_ * radius);
}

}  // namespace engine
