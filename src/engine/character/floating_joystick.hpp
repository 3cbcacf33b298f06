#pragma once
// The on-screen stick that appears where the thumb lands. Its vector is in
// stick units: x to the right, y forward, length at most 1. Panels and
// checkpoints reset it, which releases a held stick.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class FloatingJoystick final : public Component {
public:
    // Below this length the stick reads as centred.
    float deadZone = 0.0f;

    glm::vec2 direction() const;
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    bool held() const { return held_; }

    // The thumb holds the stick at `stick` (clamped to the unit circle).
    void hold(glm::vec2 stick);
    // The thumb lets go: the stick is released and reads zero.
    void reset();

    void onDisable() override { reset(); }

private:
    glm::vec2 stick_{0.0f};
    bool held_ = false;
};

}  // namespace engine
