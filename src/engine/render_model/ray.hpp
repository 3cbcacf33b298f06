#pragma once

#include <glm/glm.hpp>

namespace engine {

// A half-line in world space: what a camera shoots through a screen point
// and what a ray cast follows.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // normalised
};

}  // namespace engine
