#pragma once
// Draws the engine's UI model: every active Image (sprite, tint, fill amount,
// preserve-aspect) and Text (font, rich-text colours, alignment, wrapping) of
// the root canvases in draw order, faded by their canvas groups, laid out
// for the target's size through each canvas's scaler.

#include <string>

#include "engine/core/handle.hpp"
#include "render/scene_renderer.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace render {

class TextPainter;

class UiRenderer final : public SceneRenderer {
public:
    explicit UiRenderer(const TextPainter& painter) : painter_(painter) {}
    void draw(engine::World& world, DrawContext& ctx) override;

    // While the player types into a field, its text shows what they typed so far.
    void showEditing(const engine::Text* text, std::string typed);
    void stopEditing() { editing_ = nullptr; }

private:
    void drawImage(const engine::GameObject& o, const engine::Image& image, float alpha, DrawContext& ctx);
    void drawText(const engine::GameObject& o, const engine::Text& text, float alpha, DrawContext& ctx);

    const TextPainter& painter_;
    const engine::Text* editing_ = nullptr;
    std::string typed_;
};

}  // namespace render
