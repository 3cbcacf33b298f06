#pragma once
namespace engine {
class TypeRegistry;
}
namespace parkour {
// Registers the level's lifecycle (level manager, checkpoints, health), its
// hazards and trigger zones, and the level panels (checkpoint, fail, pause, win).
void registerLevelTypes(engine::TypeRegistry& types);
}  // namespace parkour
