#pragma once
// A simulated body: the colliders of its object (triggers excepted) form its
// shape. Fields are read before every physics step, so game code may change
// them at any time (a preview switches gravity off and makes it kinematic).

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/force_mode.hpp"

namespace engine {

class PhysicsWorld;

class Rigidbody final : public Component {
public:
    float mass = 1.0f;
    // Moved only by its transform; pushes dynamic bodies, ignores forces.
    bool isKinematic = false;
    bool useGravity = true;
    // Linear drag per second: each step divides the velocity by (1 + drag * dt).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // No rotation from contacts (characters stay upright).
    bool freezeRotation = false;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // The body's own position, which the transform follows after each step.
    glm::vec3 position() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    // Between steps a disabled or not yet built body keeps its velocity here.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};  // as force (mass applied), for the next step
    bool registered_ = false;
};

}  // namespace engine
