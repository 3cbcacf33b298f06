/*
 * Gives the type registry the panel base and the queue manager by name, with their bindable fields
 * and methods.
 */
#include "ui/panels/register_panels.hpp"

#include "engine/scene/type_registry.hpp"
#include "menu/character_skin_panel.hpp"
#include "ui/panels/panel_manager.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

void registerPanelTypes(engine::TypeRegistry& types) {
    types.component<UiPanel>("UiPanel")
        .field("panelUi", &UiPanel::panelUi)
        .field("onOpen", &UiPanel::onOpen)
        .field("onClose", &UiPanel::onClose)
        .method("OpenPanel", &UiPanel::OpenPanel)
        .method("ClosePanel", &UiPanel::ClosePanel);
    // Joystick may be left unset, since start() then looks for a stick in the scene.
    types.component<PanelManager>("PanelManager")
        .field("Joystick", &PanelManager::Joystick)
        .field("characterSkinPanel", &PanelManager::characterSkinPanel)
        .method("AddPanel", &PanelManager::AddPanel);
}

}  // namespace parkour
