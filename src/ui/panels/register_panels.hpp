#pragma once
namespace engine {
class TypeRegistry;
}
namespace parkour {
// Registers the panel framework and the level's panels ("UiPanel",
// "PanelManager", ...) with their scene fields and methods.
void registerPanelTypes(engine::TypeRegistry& types);
}  // namespace parkour
