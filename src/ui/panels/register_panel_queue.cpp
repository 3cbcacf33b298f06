/*
 * Makes the panel base and the queue manager available to the type registry by name, with the
 * fields and methods listed here.
 */
#include "ui/panels/register_panel_queue.hpp"

#include "engine/scene/type_registry.hpp"
#include "ui/panels/panel_manager.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

void registerPanelQueueTypes(engine::TypeRegistry& types) {
    // Pointers to virtual methods call the override, so OpenPanel reached by this name on a
    // derived panel runs that panel's own version.
    types.component<UiPanel>("UiPanel")
        .field("panelUi", &UiPanel::panelUi)
        .field("onOpen", &UiPanel::onOpen)
        .field("onClose", &UiPanel::onClose)
        .method("OpenPanel", &UiPanel::OpenPanel)
        .method("ClosePanel", &UiPanel::ClosePanel)
        .method("BackButton", &UiPanel::BackButton);
    types.component<PanelManager>("PanelManager")
        .field("Joystick", &PanelManager::Joystick)
        .field("characterSkinPanel", &PanelManager::characterSkinPanel)
        .field("onBackWithNothingOpen", &PanelManager::onBackWithNothingOpen)
        .method("AddPanel", &PanelManager::AddPanel)
        .method("Back", &PanelManager::Back);
}

}  // namespace parkour
