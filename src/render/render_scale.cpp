#include "render/render_scale.hpp"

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

float defaultRenderScale(std::string_view glRenderer) {
    return softwareRenderer(glRenderer) ? kSoftwareRenderScale : kHardwareRenderScale;
}

glm::ivec2 scaledSceneSize(glm::ivec2 window, float scale) {
    return glm::max(glm::ivec2(glm::round(glm::vec2(window) * scale)), glm::ivec2(1));
}

}  // namespace render
