#pragma once
// One alternative look of an agent: a child object, inactive as authored, with
// its own animator and renderer. No behaviour of its own.
// Scene fields: "animator", "renderer".

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render_model/renderer.hpp"

namespace parkour {

class AiCharacterSkin : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Renderer> renderer;
};

}  // namespace parkour
