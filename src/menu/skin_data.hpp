#pragma once
// What a skin pickup shows for one skin: its display model and its picture
// for the offer panel. A component (on the display model, usually) so that a
// pickup lists one per skin, in skin order.
//
// Scene fields: skin (the display model; this object when left out), icon.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/sprite.hpp"

namespace parkour {

class SkinData : public engine::Component {
public:
    engine::Handle<engine::GameObject> skin;
    engine::SpriteRef icon;

    engine::GameObject* model() { return skin ? skin.get() : &gameObject(); }
};

}  // namespace parkour
