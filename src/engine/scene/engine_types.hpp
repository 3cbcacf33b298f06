#pragma once
// Registers the engine's own component types. Each layer that defines
// components (UI, tweens, the game) registers its own next to them.

namespace engine {

class TypeRegistry;

void registerEngineTypes(TypeRegistry& types);

}  // namespace engine
