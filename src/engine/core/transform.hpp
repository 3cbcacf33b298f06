#pragma once
// Position, rotation and scale of a scene object, local to its parent, with
// world-space views computed through the parent chain.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Euler angles in degrees, applied about Z, then X, then Y (yaw last), the
// convention level designers know: a single-axis angle means what it says and
// "pitch then yaw" does not tilt the horizon. Read back in 0..360.
glm::quat quatFromEuler(glm::vec3 degrees);
glm::vec3 eulerFromQuat(glm::quat q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p) { localPosition_ = p; }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const;  // degrees
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    glm::vec3 eulerAngles() const;  // degrees
    void setEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }

    // Forward is +Z, up +Y, right +X.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    void lookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void translate(glm::vec3 delta) { setPosition(position() + delta); }
    void rotate(glm::vec3 eulerDegrees);

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
