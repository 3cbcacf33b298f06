/*
 * Shows the skin a pickup offers and hands the offer to the panel queue. The display and the offer
 * both rest on skinIndex, which OfferedSkin() checks on each use.
 */
#include "menu/rewarded_skin.hpp"

#include <string>

#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"
#include "menu/character_skin_panel.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {

SkinData* RewardedSkin::OfferedSkin() {
    if (skinIndex >= 0 && skinIndex < static_cast<int>(skins.size()))
        if (SkinData* d = skins[skinIndex].get()) return d;
    // Reached for an index out of range and also for a valid index whose handle is empty.
    runtime().logger().warning("RewardedSkin '" + gameObject().path() + "': skinIndex " + std::to_string(skinIndex) +
                               " is not one of its " + std::to_string(skins.size()) + " skins");
    return nullptr;
}

void RewardedSkin::EnableSkin() {
    // All models are hidden first, so exactly one display stays on when the index is good and none
    // when it is not.
    for (auto& s : skins)
        if (SkinData* d = s.get()) d->model()->setActive(false);
    if (SkinData* d = OfferedSkin()) d->model()->setActive(true);
}

void RewardedSkin::SetUpPanel() {
    // Switched off first, so the trigger cannot queue this offer again while the panel is open.
    if (engine::Collider* c = collider.get()) c->setEnabled(false);
    PanelManager* manager = PanelManager::instance.get();
    auto* panel = manager ? dynamic_cast<CharacterSkinPanel*>(manager->characterSkinPanel.get()) : nullptr;
    if (!panel) {
        runtime().logger().warning("RewardedSkin '" + gameObject().path() +
                                   "': no PanelManager whose characterSkinPanel is a CharacterSkinPanel; no offer");
        return;
    }
    // The panel must know its pickup before it is queued.
    panel->SetUp(this);
    manager->AddPanel(panel);
}

}  // namespace parkour
