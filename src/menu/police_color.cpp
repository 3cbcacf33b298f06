/*
 * Stores the police colour picked in the menu and later paints a model with it. The two sides meet
 * only through the "PoliceColor" key: the selector writes it and runs the save flow on to the mode
 * selection, and the applier reads it once in start(). A choice must therefore be stored before
 * the model starts.
 */
#include "menu/police_color.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "menu/menu_panel_switcher.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void PoliceColorSelector::SelectBlue() { choose(0); }
void PoliceColorSelector::SelectRed() { choose(1); }

void PoliceColorSelector::choose(int color) {
    SoundController::PlayButtonSound();
    world().prefs().setInt(kColorKey, color);
    // A failed save is only logged; the player still moves on through the flow.
    if (auto st = world().prefs().save(); !st) world().logger().error(st.error().message);
    startRoutine(SaveFlow());
}

engine::Routine PoliceColorSelector::SaveFlow() {
    // RunSaveFlow awaits this closing step last. The menu is looked up when the step runs, and the
    // overlay and loading panel are hidden even without one.
    return RunSaveFlow({"Loading_Mrec", &OrvoRemoteConfig::Inter_polce_slct, "Inter_polce_slct", loadingPanel,
                        loadingAnimator, blackscrene, nullptr, [this]() -> engine::Routine {
                            auto* menu = MenuPanelSwitcher::instance.get();
                            if (menu) setShown(menu->PoliceselcetionPanel, false);
                            setShown(blackscrene, false);
                            if (menu) setShown(menu->ModeselectionPanel, true);
                            setShown(loadingPanel, false);
                            AdsManager::HideMrec();
                            co_return;
                        }});
}

void PoliceMaterialApplier::start() {
    // Any nonzero value counts as red, so a stored 2 paints red as well.
    const bool red = world().prefs().getInt(PoliceColorSelector::kColorKey, 0) != 0;
    const engine::MaterialRef& chosen = red ? redMaterial : blueMaterial;
    if (!chosen) return;  // nothing authored for this colour: the model keeps its own
    for (auto* r : gameObject().getComponentsInChildren<engine::Renderer>()) r->sharedMaterial = chosen;
}

}  // namespace parkour
