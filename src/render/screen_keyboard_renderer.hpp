#pragma once
// Draws the on-screen keyboard while the window's input says a field is
// being typed into: above the game and the banners, below a full-screen ad
// or a dialog (the overlay renderer draws it between them).

#include "render/scene_renderer.hpp"

namespace render {

class TextPainter;

class ScreenKeyboardRenderer final : public SceneRenderer {
public:
    explicit ScreenKeyboardRenderer(const TextPainter& painter) : painter_(painter) {}
    void setShown(bool shown, bool shifted) {
        shown_ = shown;
        shifted_ = shifted;
    }
    void draw(engine::World& world, DrawContext& ctx) override;

private:
    const TextPainter& painter_;
    bool shown_ = false, shifted_ = false;
};

}  // namespace render
