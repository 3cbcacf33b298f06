#pragma once
// A first look at the 3D scene: every active Renderer drawn as a unit cube
// through its object's transform, in its material's "_Color" (grey without
// one), lit by the first directional light; every enabled LineRenderer as a
// band of its width. Seen through the first enabled Camera, with the
// target's aspect; faces are drawn far to near. Without a camera nothing is
// drawn. Meshes take the cubes' place when scenes carry them.

#include "render/scene_renderer.hpp"

namespace render {

class ModelRenderer final : public SceneRenderer {
public:
    void draw(engine::World& world, DrawContext& ctx) override;
};

}  // namespace render
