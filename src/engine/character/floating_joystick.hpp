#pragma once
// The on-screen stick that appears where the thumb lands. Its vector is in
// stick units: x to the right, y forward, length at most 1. Panels and
// checkpoints reset it, which releases a held stick.
//
// Drawn as a ring (`background`) and a knob (`handle`, a child of the ring
// anchored at its centre): a thumb landing on the screen brings the ring
// under it (pressAt), the knob follows the stick out to the ring's edge times
// `handleRange`, and letting go puts both back where the scene placed them.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class FloatingJoystick final : public Component {
public:
    // Below this length the stick reads as centred.
    float deadZone = 0.0f;
    Handle<RectTransform> background;
    Handle<RectTransform> handle;
    float handleRange = 1.0f;

    glm::vec2 direction() const;
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    bool held() const { return held_; }

    // The thumb lands at `screenPoint` (pixels on a screen of `screenSize`):
    // the ring moves there. The stick itself moves with hold().
    void pressAt(glm::vec2 screenPoint, glm::vec2 screenSize);
    // The thumb holds the stick at `stick` (clamped to the unit circle).
    void hold(glm::vec2 stick);
    // The thumb lets go: the stick is released and reads zero.
    void reset();
    // How far a thumb drags for a full stick on this screen, in pixels: the
    // ring's drawn radius times handleRange, so the knob stays under the
    // thumb; 0 without a ring.
    float dragRadius(glm::vec2 screenSize) const;

    void awake() override;
    void onDisable() override { reset(); }

private:
    void placeHandle();

    glm::vec2 stick_{0.0f};
    bool held_ = false;
    glm::vec2 backgroundRest_{0.0f};
    bool restKnown_ = false;
};

}  // namespace engine
