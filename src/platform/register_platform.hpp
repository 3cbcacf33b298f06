#pragma once
namespace engine {
class TypeRegistry;
class World;
}  // namespace engine
namespace parkour {
// Registers the platform components (dialog bridge, connectivity and country
// checks, notification permission, memory housekeeping, loading screen).
void registerPlatformTypes(engine::TypeRegistry& types);
// What the game sets up before its first scene: the dialog bridge.
void bootstrapPlatform(engine::World& world);
}  // namespace parkour
