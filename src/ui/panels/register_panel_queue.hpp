#pragma once
namespace engine {
class TypeRegistry;
}
namespace parkour {
// Registers "UiPanel" and "PanelManager". The menu's registration calls it,
// since its panels derive from UiPanel.
void registerPanelQueueTypes(engine::TypeRegistry& types);
}  // namespace parkour
