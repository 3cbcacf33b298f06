#pragma once
// Shades what lies outside the device profile's safe area (a phone's notch
// and gesture bar), scaled to the target, so a layout that puts a button
// under the notch is seen on the desktop.

#include "render/scene_renderer.hpp"

namespace render {

class SafeAreaOverlay final : public SceneRenderer {
public:
    void draw(engine::World& world, DrawContext& ctx) override;
};

}  // namespace render
