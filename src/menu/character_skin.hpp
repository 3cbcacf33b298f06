#pragma once
// One complete look of the player (mesh, animator, rocket launcher,
// portrait), on the root object of that skin's model. The switcher shows
// exactly one skin's object at a time; the character keeps its movement and
// physics whatever it wears.
//
// Scene fields: animator (plays this skin's animations; the character's
// animator while the skin is current), rocketLauncher (this skin's launcher
// model, shown and hidden by the rocket attack), sprite (the portrait on the
// win panel).

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/sprite.hpp"

namespace parkour {

class CharacterSkin : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> rocketLauncher;
    engine::SpriteRef sprite;
};

}  // namespace parkour
