#pragma once
namespace engine {
class StaticCalls;
class TypeRegistry;
}
namespace parkour {
// Registers the start-up scene's components (splash, scene loader, win panel switch).
void registerShellTypes(engine::TypeRegistry& registry);
// SaveData's operations a scenario may call (save_data_calls.cpp).
void registerShellCalls(engine::StaticCalls& calls);
}  // namespace parkour
