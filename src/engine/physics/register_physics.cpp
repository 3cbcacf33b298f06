#include "engine/physics/register_physics.hpp"

#include <cmath>
#include <string>

#include "engine/physics/collider.hpp"
#include "engine/physics/field_checks.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

using namespace field_checks;

namespace {

Status fieldOfView(float v) {
    if (!std::isfinite(v) || v <= 0 || v >= 180) return Error{"must be between 0 and 180 degrees, got " + std::to_string(v)};
    return {};
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& types) {
    types.enumeration<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                               {"Acceleration", ForceMode::Acceleration},
                                               {"Impulse", ForceMode::Impulse},
                                               {"VelocityChange", ForceMode::VelocityChange}});
    types.component<Collider>("Collider")
        .field("center", &Collider::center, finite3)
        .field("isTrigger", &Collider::isTrigger);
    types.component<BoxCollider>("BoxCollider").base<Collider>().field("size", &BoxCollider::size, notNegative3);
    types.component<SphereCollider>("SphereCollider").base<Collider>().field("radius", &SphereCollider::radius, notNegative);
    types.component<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .field("radius", &CapsuleCollider::radius, notNegative)
        .field("height", &CapsuleCollider::height, notNegative);
    types.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass, positive)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("drag", &Rigidbody::drag, notNegative)
        .field("angularDrag", &Rigidbody::angularDrag, notNegative)
        .field("freezeRotation", &Rigidbody::freezeRotation);
    types.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane, positive)
        .field("farClipPlane", &Camera::farClipPlane, positive);
}

}  // namespace engine
