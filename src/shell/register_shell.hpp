#pragma once
namespace engine {
class TypeRegistry;
}
namespace parkour {
// Registers the start-up scene's components (splash, scene loader, win panel switch).
void registerShellTypes(engine::TypeRegistry& registry);
}  // namespace parkour
