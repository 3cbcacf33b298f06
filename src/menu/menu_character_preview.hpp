#pragma once
// The main menu's 3D look at the player: an inert copy of the player
// character, made before the first frame at the preview's place, whose skin
// switcher the character screen drives. The copy neither moves, falls nor
// animates.
//
// Scene field: playerCharacterPrefab (the player character's template).

#include "engine/core/component.hpp"
#include "engine/scene/template_ref.hpp"
#include "menu/character_skin_switcher.hpp"

namespace parkour {

class MenuCharacterPreview : public engine::Component {
public:
    engine::TemplateRef playerCharacterPrefab;
    // The copy's switcher, once the copy is made.
    engine::Handle<CharacterSkinSwitcher> previewSwitcher;

    void start() override;

private:
    static void DisableGameplay(engine::GameObject& copy);
    static void DisableAnimators(engine::GameObject& copy);
};

}  // namespace parkour
