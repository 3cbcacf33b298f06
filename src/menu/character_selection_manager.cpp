/*
 * Carries a card tap through in a fixed order: preview skin, stored index, then the panel
 * switcher's refresh.
 */
#include "menu/character_selection_manager.hpp"

#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "menu/menu_character_preview.hpp"
#include "menu/menu_panel_switcher.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void CharacterSelectionManager::awake() {
    // The first manager to wake keeps the handle while it is valid; a later one does not replace
    // it.
    if (!instance) instance = engine::Handle<CharacterSelectionManager>(this);
}

void CharacterSelectionManager::SelectCharacter(int index) {
    SoundController::PlayButtonSound();
    auto* preview = menuPreview.get();
    CharacterSkinSwitcher* skins = preview ? preview->previewSwitcher.get() : nullptr;
    if (!skins) return;
    skins->SetSkin(index);
    world().prefs().setInt(MenuPanelSwitcher::kSelectedKey, index);
    // A failed save is only logged, so the refresh below still runs.
    if (auto st = world().prefs().save(); !st) world().logger().error(st.error().message);
    if (auto* s = panelSwitcher.get()) s->OnCharacterSelected();
}

}  // namespace parkour
