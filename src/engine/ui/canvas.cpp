#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"

namespace engine {

float Canvas::scaleFactor(glm::vec2 screenSize) const {
    // A broken reference or screen (zero, negative, NaN) draws at 1:1 rather
    // than dividing by zero.
    auto positive = [](float v) { return v > 0.0f && std::isfinite(v); };
    if (!positive(referenceResolution.x) || !positive(referenceResolution.y) || !positive(screenSize.x) ||
        !positive(screenSize.y))
        return 1.0f;
    float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // Blending in log space keeps a half match fair: a screen twice as wide and
    // half as tall scales by exactly 1.
    float logW = std::log2(screenSize.x / referenceResolution.x);
    float logH = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::sizeOnScreen(glm::vec2 screenSize) const {
    return screenSize / scaleFactor(screenSize);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
