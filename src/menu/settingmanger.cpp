/*
 * Opens the settings panel through the scene's PanelManager, with the MREC requested first; when
 * the panel or the manager is missing it logs which one and withdraws the MREC.
 */
#include "menu/settingmanger.hpp"

#include "ads/layer/ads_manager.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"
#include "menu/sound_controller.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {

void Settingmanger::Settings() {
    AdsManager::ShowMrec("Setting_mrec");
    SoundController::PlayButtonSound();
    PanelManager* manager = PanelManager::instance.get();
    if (!manager || !settingsPanel) {
        // With both missing, only the PanelManager is named.
        runtime().logger().warning("Settingmanger '" + gameObject().path() + "': " +
                                   (manager ? "no settingsPanel is set" : "no PanelManager in the scene") +
                                   "; the settings panel is not opened");
        AdsManager::HideMrec();  // no panel will close it
        return;
    }
    manager->AddPanel(settingsPanel.get());
}

}  // namespace parkour
