#pragma once
// On the player character beside its CharacterSkinSwitcher: when the
// character is created it puts on the stored character choice
// ("SelectedCharacter", default 0), clamped into the skin list, so a level
// starts in the look the player picked in the menu. Without a switcher it
// does nothing.

#include "engine/core/component.hpp"
#include "menu/character_skin_switcher.hpp"

namespace parkour {

class PlayerSkinInitializer : public engine::Component {
public:
    engine::Handle<CharacterSkinSwitcher> skinSwitcher;

    void awake() override;
};

}  // namespace parkour
