/*
 * Enters a collider into the physics world while it is enabled; registered_ turns a disable or
 * refresh outside that time into a no-op.
 */
#include "engine/physics/collider.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

void Collider::onEnable() {
    PhysicsWorld::of(world()).add(*this);
    registered_ = true;
}

void Collider::onDisable() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::of(world()).remove(*this);
}

void Collider::refresh() {
    if (registered_) PhysicsWorld::of(world()).changed(*this);
}

}  // namespace engine
