#pragma once
// The root of a UI tree. It lays its children out in reference-resolution
// units and scales them to the screen, matching the screen's width (0), its
// height (1) or a log-blend of the two.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on this screen.
    float scaleFactor(glm::vec2 screenSize) const;
    // The canvas's own size in canvas units on this screen: the screen seen
    // through the scale factor, so the other axis stretches or shrinks.
    glm::vec2 sizeOnScreen(glm::vec2 screenSize) const;

    // True when no Canvas sits above this one.
    bool isRootCanvas() const;
};

}  // namespace engine
