#pragma once

namespace engine {

class TypeRegistry;

// Colliders, Rigidbody and ForceMode, with their scene fields.
void registerPhysicsTypes(TypeRegistry& types);

}  // namespace engine
