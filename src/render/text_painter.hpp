#pragma once
// The font's glyph atlases on the GPU (its face and its bold face) and the
// quads of a laid-out text. The UI
// pass and the overlays (ads, dialogs) draw their words through one painter,
// so the atlas is uploaded once. A missing font draws every glyph as a box.

#include <vector>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "render/font.hpp"
#include "render/rich_text.hpp"

namespace render {

class QuadBatch;
class TextureCache;

// How a text is drawn beyond its runs: what happens to what does not fit, and
// the outline and drop shadow that keep it readable over a busy picture.
// Widths and offsets are in pixels. Each glyph's alpha scales the effect
// colours, so a text that fades fades its outline and shadow with it.
struct TextStyle {
    engine::Text::OverflowMode overflow = engine::Text::OverflowMode::Overflow;
    float outlineWidth = 0;
    engine::Color outlineColor{0, 0, 0, 1};
    glm::vec2 shadowOffset{0, 0};
    engine::Color shadowColor{0, 0, 0, 0.5f};
};

class TextPainter {
public:
    explicit TextPainter(Font font);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    const Font& font() const { return font_; }
    // `rect` in screen pixels (y up); `pixelSize` the font's size in pixels.
    void draw(QuadBatch& quads, const TextureCache& textures, const std::vector<TextRun>& runs, float pixelSize,
              const engine::UiRect& rect, engine::Text::Alignment alignment, const TextStyle& style = {}) const;

private:
    Font font_;
    unsigned atlas_ = 0, boldAtlas_ = 0;
};

}  // namespace render
