#pragma once
// The character's capsule: width and height with the object's origin at the
// feet. It sets up (or adopts) the Rigidbody and CapsuleCollider on its object:
// upright, no physics gravity (the movement state applies its own).

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class CapsuleCollider;
class Rigidbody;

class CharacterBody final : public Component {
public:
    glm::vec2 bodySize{1.0f, 2.0f};  // width, height
    float mass = 1.0f;

    void awake() override;

    // Width and height; the feet stay where they are.
    void setSize(glm::vec2 size);
    glm::vec2 size() const { return bodySize; }
    float radius() const { return bodySize.x * 0.5f; }
    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    CapsuleCollider* collider() const { return collider_.get(); }

private:
    void applySize();
    Handle<Rigidbody> rigidbody_;
    Handle<CapsuleCollider> collider_;
};

}  // namespace engine
