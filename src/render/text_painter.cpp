#include "render/text_painter.hpp"

#include <cmath>

#include "render/gl.hpp"
#include "render/quad_batch.hpp"
#include "render/text_layout.hpp"
#include "render/texture_cache.hpp"

namespace render {

namespace {

unsigned uploadAtlas(const Font& font) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

}  // namespace

TextPainter::TextPainter(Font font) : font_(std::move(font)) {
    if (font_.isBoxes()) return;
    atlas_ = uploadAtlas(font_);
    if (font_.hasBold() && !font_.face(true).isBoxes()) boldAtlas_ = uploadAtlas(font_.face(true));
}

TextPainter::~TextPainter() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (boldAtlas_) glDeleteTextures(1, &boldAtlas_);
}

void TextPainter::draw(QuadBatch& quads, const TextureCache& textures, const std::vector<TextRun>& runs,
                       float pixelSize, const engine::UiRect& rect, engine::Text::Alignment alignment,
                       const TextStyle& style) const {
    const std::vector<PlacedGlyph> glyphs = layoutText(font_, runs, pixelSize, rect, alignment, style.overflow);
    const unsigned texture = font_.isBoxes() ? textures.white().id : atlas_;
    const unsigned boldTexture = boldAtlas_ ? boldAtlas_ : texture;
    const auto sampling = font_.isBoxes() ? QuadBatch::Sampling::Rgba : QuadBatch::Sampling::Coverage;
    // Each glyph's alpha scales the effect colours, so a faded text fades its outline too.
    auto pass = [&](glm::vec2 offset, const engine::Color* tint) {
        for (const PlacedGlyph& g : glyphs) {
            Quad q;
            const glm::vec2 a = g.quad.min + offset, b = g.quad.max + offset;
            q.corners = {a, {a.x, b.y}, b, {b.x, a.y}};
            q.uvMin = g.quad.uvMin;
            q.uvMax = g.quad.uvMax;
            q.color = g.color;
            if (tint) q.color = {tint->r, tint->g, tint->b, tint->a * g.color.a};
            quads.add(q, g.bold ? boldTexture : texture, sampling);
        }
    };
    // Behind to front: the shadow, the outline's copies all round, the letters.
    // Every glyph's outline goes down before any letter, so a wide outline
    // never covers the letter beside it.
    if (style.shadowOffset != glm::vec2(0) && style.shadowColor.a > 0) pass(style.shadowOffset, &style.shadowColor);
    if (style.outlineWidth > 0 && style.outlineColor.a > 0) {
        // Eight directions at the full width, and eight at half of it for a
        // wide outline, so the ring has no gaps between the copies.
        const float w = style.outlineWidth;
        for (float r : {w, w * 0.5f}) {
            if (r < w && w <= 2.0f) break;
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * 0.785398163f;
                pass(glm::vec2(std::cos(a), std::sin(a)) * r, &style.outlineColor);
            }
        }
    }
    pass({0, 0}, nullptr);
}

}  // namespace render
