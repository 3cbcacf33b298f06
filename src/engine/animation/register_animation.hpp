#pragma once
namespace engine {
class TypeRegistry;
// Registers "Animator" with its scene fields and methods.
void registerAnimationTypes(TypeRegistry& types);
}  // namespace engine
