/*
 * Paints the keyboard into the frame's quad batch, and nothing until setShown has turned it on.
 * Each draw lays the keys out afresh for the current target size, so no boxes are kept between
 * frames. The panel goes down first, then each key's box before its own label, as later quads
 * cover earlier ones.
 */
#include "render/screen_keyboard_renderer.hpp"

#include "engine/core/color.hpp"
#include "engine/ui/text.hpp"
#include "render/quad_batch.hpp"
#include "render/rich_text.hpp"
#include "render/screen_keyboard.hpp"
#include "render/text_painter.hpp"
#include "render/texture_cache.hpp"

namespace render {

namespace {

constexpr engine::Color kPanel{0.16f, 0.17f, 0.2f, 0.96f};
constexpr engine::Color kKey{0.36f, 0.38f, 0.43f, 1};
constexpr engine::Color kAction{0.25f, 0.27f, 0.31f, 1};  // shift, backspace, enter
constexpr engine::Color kShiftOn{0.3f, 0.55f, 0.9f, 1};
constexpr engine::Color kInk{1, 1, 1, 1};

// Corners run bottom left, top left, top right, bottom right; the white pixel as texture leaves
// `c` as the colour seen.
void fill(DrawContext& ctx, const engine::UiRect& r, const engine::Color& c) {
    const glm::vec2 a = r.min(), b = r.max();
    ctx.quads.add(Quad{{a, {a.x, b.y}, b, {b.x, a.y}}, {0, 0}, {1, 1}, c}, ctx.textures.white().id);
}

}  // namespace

void ScreenKeyboardRenderer::draw(engine::World&, DrawContext& ctx) {
    if (!shown_) return;
    const KeyboardLayout layout = layoutKeyboard(glm::vec2(ctx.size));
    fill(ctx, layout.panel, kPanel);
    for (const ScreenKey& key : layout.keys) {
        const bool character = key.kind == ScreenKey::Kind::Character || key.kind == ScreenKey::Kind::Space;
        const bool lit = key.kind == ScreenKey::Kind::Shift && shifted_;
        // The lit shift is tested first, since it would otherwise take the action colour.
        fill(ctx, key.box, lit ? kShiftOn : character ? kKey : kAction);
        painter_.draw(ctx.quads, ctx.textures, parseRichText(keyLabel(key, shifted_), kInk, false), layout.textSize,
                      key.box, engine::Text::Alignment::MiddleCenter);
    }
}

}  // namespace render
