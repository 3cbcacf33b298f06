#pragma once
// A renderer: what draws an object's mesh with a material. Headless it is a
// model the window's renderer draws later; the game reads and fades its
// material colour.
//
// Scene fields: "material" (the shared material: a file under data/, inline,
// or null), "castShadows".

#include "engine/core/component.hpp"
#include "engine/render_model/material.hpp"

namespace engine {

class Renderer : public Component {
public:
    MaterialRef sharedMaterial;
    bool castShadows = true;

    // This renderer's own material: made as a copy of the shared one on first
    // call (or an empty one when there is none) and kept from then on.
    Material& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // The material drawn: the own copy when there is one, else the shared one (may be null).
    const Material* drawnMaterial() const { return own_ ? own_.get() : sharedMaterial.get(); }

private:
    MaterialRef own_;
};

}  // namespace engine
