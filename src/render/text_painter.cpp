/*
 * Uploads the font's atlas at construction and turns each glyph that layoutText places into one
 * quad. Constructor and destructor call GL, so its context must be current for both, unless the
 * font is boxes: then `atlas_` stays 0 and glyphs are drawn with the white texture.
 */
#include "render/text_painter.hpp"

#include "render/gl.hpp"
#include "render/quad_batch.hpp"
#include "render/text_layout.hpp"
#include "render/texture_cache.hpp"

namespace render {

TextPainter::TextPainter(Font font) : font_(std::move(font)) {
    if (font_.isBoxes()) return;
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per texel and its rows are packed; GL's default would expect them
    // padded to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.atlas().data());
    // No mipmaps are uploaded, and the default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

TextPainter::~TextPainter() {
    if (atlas_) glDeleteTextures(1, &atlas_);
}

void TextPainter::draw(QuadBatch& quads, const TextureCache& textures, const std::vector<TextRun>& runs,
                       float pixelSize, const engine::UiRect& rect, engine::Text::Alignment alignment) const {
    for (const PlacedGlyph& g : layoutText(font_, runs, pixelSize, rect, alignment)) {
        Quad q;
        q.corners = {g.quad.min, {g.quad.min.x, g.quad.max.y}, g.quad.max, {g.quad.max.x, g.quad.min.y}};
        q.uvMin = g.quad.uvMin;
        q.uvMax = g.quad.uvMax;
        q.color = g.color;
        if (font_.isBoxes())
            quads.add(q, textures.white().id);
        else
            quads.add(q, atlas_, QuadBatch::Sampling::Coverage);
    }
}

}  // namespace render
