/*
 * Puts the stored character choice on the player as it awakes, through the switcher on the same
 * object.
 */
#include "menu/player_skin_initializer.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "shell/save_data.hpp"

namespace parkour {

void PlayerSkinInitializer::awake() {
    skinSwitcher = gameObject().getComponent<CharacterSkinSwitcher>();
    CharacterSkinSwitcher* s = skinSwitcher.get();
    // An empty list must leave here: with SkinCount() 0 the clamp's upper bound would be -1, below
    // its lower bound.
    if (!s || s->SkinCount() == 0) return;
    s->SetSkin(std::clamp(SaveData::SelectedCharacter(), 0, s->SkinCount() - 1));
}

}  // namespace parkour
