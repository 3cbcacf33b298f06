/*
 * Turns the saved character index into one active child object, once on waking and again on each
 * ActivateCharacter call.
 */
#include "menu/character_switcher.hpp"

#include <algorithm>

#include "shell/save_data.hpp"

namespace parkour {

void CharacterSwitcher::awake() { ActivateCharacter(SaveData::SelectedCharacter()); }

void CharacterSwitcher::ActivateCharacter(int index) {
    engine::GameObject* parent = graphicsParent.get();
    if (!parent || parent->children().empty()) return;
    // A copy: activation callbacks may change the children.
    const std::vector<engine::GameObject*> children = parent->children();
    // With three children, 7 becomes 2 and -1 becomes 0. The empty check above matters here, since
    // clamp needs an upper bound no lower than 0.
    const int shown = std::clamp(index, 0, static_cast<int>(children.size()) - 1);
    for (int i = 0; i < static_cast<int>(children.size()); ++i) children[i]->setActive(i == shown);
    activeCharacter = children[shown];
}

}  // namespace parkour
