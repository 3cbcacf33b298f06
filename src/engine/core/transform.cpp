/*
 * Stores position, rotation and scale relative to the parent only, and derives each world value on
 * demand by recursing up the owner's parent chain. Nothing is cached, so a moved ancestor shows at
 * once in its descendants, at a cost that grows with depth. World setters work backwards: they
 * bring the value into the parent's space and store the result.
 */
#include "engine/core/transform.hpp"

#define GLM_ENABLE_EXPERIMENTAL
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/game_object.hpp"

namespace engine {

glm::quat quatFromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(glm::quat q) {
    float y = 0, x = 0, z = 0;
    // Takes the angles apart in the same Y, X, Z order in which quatFromEuler multiplies them; any
    // other order would break the round trip.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // Rounding noise around zero would otherwise read as nearly a full turn: -0.0001 wraps to
        // 359.9999 and comes back as 0, while -90 becomes 270.
        return w >= 359.9995f ? 0.0f : w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 d) { localRotation_ = quatFromEuler(d); }

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    // The parent's matrix is enough, since an object's own rotation and scale never move its
    // origin.
    return p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(glm::vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(glm::quat world) {
    Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(glm::vec3 d) { setRotation(quatFromEuler(d)); }

glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplied per axis without regard to rotation, so it is only approximate for a turned child
    // under an unevenly scaled parent.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    // A target at our own position gives no direction to normalize, so the rotation stays as it
    // is.
    if (glm::length(dir) < 1e-6f) return;
    // glm's quatLookAt looks down -Z; our forward is +Z.
    setRotation(glm::quatLookAt(-glm::normalize(dir), worldUp));
}

void Transform::rotate(glm::vec3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; normalizing keeps rounding
    // errors from piling up over repeated calls.
    localRotation_ = glm::normalize(localRotation_ * quatFromEuler(eulerDegrees));
}

}  // namespace engine
