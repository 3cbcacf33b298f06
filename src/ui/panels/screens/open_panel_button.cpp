/*
 * Turns a button click into a request to the panel queue, followed by a sound and an optional
 * analytics event.
 */
#include "ui/panels/screens/open_panel_button.hpp"

#include "analytics/orvo_analysis_manager.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"
#include "menu/sound_controller.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {

void OpenPanelButton::OnClick() {
    PanelManager* manager = PanelManager::instance.get();
    // A missing manager or panel only logs a warning; the sound and the event below still follow.
    if (!manager || !panel)
        runtime().logger().warning("OpenPanelButton '" + gameObject().path() + "': " +
                                   (manager ? "no panel is set" : "no PanelManager in the scene") +
                                   "; nothing is opened");
    else
        manager->AddPanel(panel.get());
    // Comes after AddPanel, which may already have opened the panel within the call.
    SoundController::PlayButtonSound();
    if (!analyticEvent.empty())
        if (OrvoAnalysisManager* analytics = OrvoAnalysisManager::Instance.get()) analytics->CustomEvent(analyticEvent);
}

}  // namespace parkour
