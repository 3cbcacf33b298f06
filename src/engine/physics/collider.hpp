#pragma once
// Collision shapes on scene objects. A collider on an object with a Rigidbody
// is part of that body (triggers excepted: they move with it but never push);
// a collider without one is static level geometry. Trigger and contact
// callbacks need a Rigidbody on at least one of the two objects.

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    // Local offset of the shape's centre from the object's origin.
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    enum class Shape { Box, Sphere, Capsule };
    virtual Shape shape() const = 0;
    // Half the shape's extent along each local axis, before the object's scale.
    virtual glm::vec3 halfExtents() const = 0;

    // Call after changing a field from code, so the body is rebuilt.
    void refresh();
    // Enabled and known to the physics world.
    bool isRegistered() const { return registered_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    unsigned serial_ = 0;      // set by the physics world; orders contact pairs
    bool registered_ = false;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};
    Shape shape() const override { return Shape::Box; }
    glm::vec3 halfExtents() const override { return size * 0.5f; }
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
    glm::vec3 halfExtents() const override { return glm::vec3(radius); }
};

// Upright along local Y; `height` is the whole length, caps included.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Shape shape() const override { return Shape::Capsule; }
    glm::vec3 halfExtents() const override { return {radius, std::max(height * 0.5f, radius), radius}; }
};

}  // namespace engine
