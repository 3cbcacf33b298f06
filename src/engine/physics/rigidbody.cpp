/*
 * Forwards calls to the world's PhysicsWorld while the component is enabled, and otherwise reads
 * or writes its own velocity fields and transform. The registered_ flag picks the route and keeps
 * a disable without a matching enable from doing anything.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

void Rigidbody::onEnable() {
    PhysicsWorld::of(world()).add(*this);
    registered_ = true;
}

void Rigidbody::onDisable() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::of(world()).remove(*this);
}

glm::vec3 Rigidbody::velocity() const { return registered_ ? PhysicsWorld::of(world()).velocity(*this) : velocity_; }

void Rigidbody::setVelocity(glm::vec3 v) {
    if (registered_)
        PhysicsWorld::of(world()).setVelocity(*this, v);
    else
        velocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return registered_ ? PhysicsWorld::of(world()).angularVelocity(*this) : angularVelocity_;
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    // Unlike a velocity, a force given to a disabled body is dropped.
    if (registered_) PhysicsWorld::of(world()).addForce(*this, force, mode);
}

glm::vec3 Rigidbody::position() const {
    return registered_ ? PhysicsWorld::of(world()).position(*this) : transform().position();
}

}  // namespace engine
