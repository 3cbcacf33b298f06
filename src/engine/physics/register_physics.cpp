/*
 * Describes the physics components to the type registry, giving each field a name, a member
 * pointer and, for numbers, an allowed range. The concrete colliders name Collider as their base,
 * so the centre and trigger fields are declared once.
 */
#include "engine/physics/register_physics.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

namespace {
// Sizes and distances in a level are metres; anything past this is a typo.
constexpr double kFar = 1.0e6;
}  // namespace

void registerPhysicsTypes(TypeRegistry& types) {
    types.enumeration<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                               {"Acceleration", ForceMode::Acceleration},
                                               {"Impulse", ForceMode::Impulse},
                                               {"VelocityChange", ForceMode::VelocityChange}});
    // A range call limits the field named just before it. The centre may lie on either side of the
    // origin, while sizes start at 0.
    types.component<Collider>("Collider")
        .field("center", &Collider::center)
        .range(-kFar, kFar)
        .field("isTrigger", &Collider::isTrigger);
    types.component<BoxCollider>("BoxCollider").base<Collider>().field("size", &BoxCollider::size).range(0, kFar);
    types.component<SphereCollider>("SphereCollider").base<Collider>().field("radius", &SphereCollider::radius).range(0, kFar);
    types.component<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .range(0, kFar)
        .field("height", &CapsuleCollider::height)
        .range(0, kFar);
    // The lower mass limit equals the floor PhysicsWorld applies when building a body, so a mass
    // within range is simulated unchanged. Drag starts at 0, which means no damping.
    types.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .range(1e-4, 1e9)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("drag", &Rigidbody::drag)
        .range(0, kFar)
        .field("angularDrag", &Rigidbody::angularDrag)
        .range(0, kFar)
        .field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace engine
