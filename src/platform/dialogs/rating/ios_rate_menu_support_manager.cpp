/*
 * Keeps the game paused while a timer runs down, then swaps the loading label for the OK label;
 * the button's handler restores time scale 1 and destroys the object.
 */
#include "platform/dialogs/rating/ios_rate_menu_support_manager.hpp"

#include "engine/world/world.hpp"

namespace parkour {

namespace {
void showLabel(const engine::Handle<engine::GameObject>& o, bool on) {
    if (auto* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
}
}  // namespace

void IOSRateMenuSupportManager::start() {
    world().time().setTimeScale(0);
    showLabel(txt_Loading, true);
    showLabel(txt_Ok, false);
}

void IOSRateMenuSupportManager::update() {
    if (world().time().timeScale() != 0) world().time().setTimeScale(0);
    if (timer >= 0) {
        // Unscaled time is needed here: at time scale 0 the scaled delta is zero and the timer
        // would never run out.
        timer -= 1.2f * static_cast<float>(world().time().unscaledDeltaTime());
    } else {
        showLabel(txt_Loading, false);
        showLabel(txt_Ok, true);
    }
}

void IOSRateMenuSupportManager::okButtonCLicked() {
    world().time().setTimeScale(1);
    world().destroy(&gameObject());
}

}  // namespace parkour
