#pragma once
// A renderer: what draws an object's mesh with a material. Headless it is a
// model the window's renderer draws later; the game reads and fades its
// material colour.
//
// Scene fields: "material" (the shared material: a file under data/, inline,
// or null), "castShadows", "mesh" (a built-in mesh: Cube, Sphere, Capsule,
// Cylinder, Plane; Cube when absent).

#include "engine/core/component.hpp"
#include "engine/render_model/material.hpp"

namespace engine {

// The built-in meshes, each centred on its object and drawn through the
// object's transform (scale included): a unit cube; a sphere of diameter 1; a
// capsule and a cylinder 1 across and 2 tall along Y; a plane 10 × 10 in XZ
// facing +Y.
enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane };

class Renderer : public Component {
public:
    MaterialRef sharedMaterial;
    bool castShadows = true;
    MeshKind mesh = MeshKind::Cube;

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
