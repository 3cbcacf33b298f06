#pragma once
// A tap on a character card: the 3D preview shows that character, the choice
// is stored ("SelectedCharacter") and the character screen refreshes its
// buttons and markers. A locked character can be chosen; the screen then
// offers only the unlock. Without a preview skin switcher nothing is stored.
//
// Scene fields: menuPreview (the menu's MenuCharacterPreview), panelSwitcher
// (the scene's MenuPanelSwitcher, may be null).

#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class MenuCharacterPreview;
class MenuPanelSwitcher;

class CharacterSelectionManager : public engine::Component {
public:
    static inline engine::Handle<CharacterSelectionManager> instance;

    engine::Handle<MenuCharacterPreview> menuPreview;
    engine::Handle<MenuPanelSwitcher> panelSwitcher;

    void awake() override;
    void SelectCharacter(int index);
    PARKOUR_STATICS(CharacterSelectionManager, instance);
};

}  // namespace parkour
