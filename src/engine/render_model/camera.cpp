/*
 * Converts between screen pixels and world space for a perspective camera. Both directions scale
 * by the tangent of half the vertical field of view, widened by the aspect ratio, and use the
 * transform's rotation and position. A change to one must be mirrored in the other.
 */
#include "engine/render_model/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"

namespace engine {

// At least 1, so dividing by the size is always defined.
int Camera::pixelWidth() const { return std::max(1, world().device().screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, world().device().screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
    float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    glm::vec3 local(ndcX * halfH * aspect(), ndcY * halfH, 1.0f);
    const Transform& t = transform();
    glm::vec3 dir = glm::normalize(t.rotation() * local);
    // Depth, not distance, must equal nearClipPlane: with local of length 1.25, a near plane of
    // 0.3 starts the ray 0.375 along dir.
    return Ray{t.position() + dir * (nearClipPlane / local.z * glm::length(local)), dir};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Avoids dividing by a depth near zero.
    if (std::abs(local.z) < 1e-6f) return glm::vec3(0, 0, local.z);
    float ndcX = local.x / (local.z * halfH * aspect());
    float ndcY = local.y / (local.z * halfH);
    return glm::vec3((ndcX + 1) * 0.5f * static_cast<float>(pixelWidth()),
                     (ndcY + 1) * 0.5f * static_cast<float>(pixelHeight()), local.z);
}

}  // namespace engine
