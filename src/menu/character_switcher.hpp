#pragma once
// Shows one child of graphicsParent (its direct children are alternative
// looks, in character order) by the stored character choice when created,
// and hides the others. Nothing in code refers to it; scenes place it where a
// plain look by character index is enough.
//
// Scene fields: graphicsParent.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace parkour {

class CharacterSwitcher : public engine::Component {
public:
    engine::Handle<engine::GameObject> graphicsParent;
    // The child shown last.
    engine::Handle<engine::GameObject> activeCharacter;

    void awake() override;
    // Shows child `index` (clamped to the children) and hides the rest;
    // nothing without graphicsParent or with no children.
    void ActivateCharacter(int index);
};

}  // namespace parkour
