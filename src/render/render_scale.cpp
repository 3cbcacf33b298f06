/*
 * Checks a requested render scale, picks a default one from the kind of GL and the frame's pixel
 * count, and turns a scale into the scene's size.
 */
#include "render/render_scale.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace render {

std::optional<std::string> renderScaleProblem(float scale) {
    if (std::isfinite(scale) && scale >= kMinRenderScale && scale <= 1.0f) return std::nullopt;
    std::ostringstream out;
    out << "render scale " << scale << " is not a number from " << kMinRenderScale << " to 1";
    return out.str();
}

bool softwareRenderer(std::string_view r) {
    return r.find("llvmpipe") != r.npos || r.find("softpipe") != r.npos || r.find("swrast") != r.npos;
}

float defaultRenderScale(bool softwareGl, glm::ivec2 frame) {
    if (!softwareGl) return 1.0f;
    // Doubles keep a large product from overflowing, and the floor of 1 avoids dividing by zero. A
    // 1366×768 frame gives a root of about 0.3515, or 70.3 steps, so 0.35.
    const double pixels = std::max(1.0, static_cast<double>(frame.x) * static_cast<double>(frame.y));
    // In steps of 1/200, so that a window resized by a pixel keeps its scene target.
    const float scale = static_cast<float>(std::round(std::sqrt(kSoftwareScenePixels / pixels) * 200.0) / 200.0);
    return std::clamp(scale, kMinRenderScale, 1.0f);
}

glm::ivec2 scaledSceneSize(glm::ivec2 window, float scale) {
    return glm::max(glm::ivec2(glm::round(glm::vec2(window) * scale)), glm::ivec2(1));
}

}  // namespace render
