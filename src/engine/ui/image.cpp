#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

float Image::fillAmount() const {
    // Loaded values bypass the setter, so the clamp is applied on read too.
    if (std::isnan(fillAmount_)) return 0.0f;
    return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

const std::string& Image::spriteName() const {
    static const std::string none;
    return sprite ? sprite->name : none;
}

}  // namespace engine
