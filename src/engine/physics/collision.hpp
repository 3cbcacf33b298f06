#pragma once
// What a contact callback is told, and what a ray cast finds.

#include <glm/glm.hpp>

#include "engine/render_model/camera.hpp"  // Ray

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Passed to onCollisionEnter: the other side of the contact. Tag and layer
// are the other object's (collider.gameObject().tag(), .layer()).
struct Collision {
    const Collider* collider = nullptr;  // never null when delivered
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;      // the other's body, if it has one
    glm::vec3 point{0.0f};               // a contact point, world space
    glm::vec3 normal{0.0f};              // from the other towards the receiver
    glm::vec3 relativeVelocity{0.0f};    // other's velocity minus the receiver's
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
