#pragma once
namespace engine {
class TypeRegistry;
}
namespace parkour {
// Registers the menu's components ("SoundController") with their scene fields and methods.
void registerMenuTypes(engine::TypeRegistry& types);
}  // namespace parkour
