/*
 * Finds or adds the rigid body and capsule on the object, then keeps the capsule's shape in step
 * with the body size.
 */
#include "engine/character/character_body.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

void CharacterBody::awake() {
    GameObject& go = gameObject();
    Rigidbody* rb = go.getComponent<Rigidbody>();
    if (!rb) rb = go.addComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
    rb->freezeRotation = true;
    CapsuleCollider* capsule = go.getComponent<CapsuleCollider>();
    if (!capsule) capsule = go.addComponent<CapsuleCollider>();
    rigidbody_ = rb;
    collider_ = capsule;
    applySize();
}

void CharacterBody::setSize(glm::vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    // A capsule is never thinner than nothing nor shorter than its width.
    size.x = std::max(size.x, 0.01f);
    // Width is settled first because height is measured against it: a request of 1 by 0.5 becomes
    // 1 by 1.
    size.y = std::max(size.y, size.x);
    bodySize = size;
    applySize();
}

void CharacterBody::applySize() {
    CapsuleCollider* c = collider_.get();
    // Before awake there is no collider; the size is kept and applied there.
    if (!c) return;
    c->radius = radius();
    c->height = bodySize.y;
    // Half the height up puts the capsule's bottom at the origin.
    c->center = glm::vec3(0.0f, bodySize.y * 0.5f, 0.0f);
    c->refresh();
}

}  // namespace engine
