/*
 * Bakes a TrueType file into one coverage atlas at a fixed pixel height, then answers metric and
 * quad queries by scaling those baked numbers to the requested size. load() fills the atlas and
 * the tables, and slot() maps a code point to its table entry for advance() and glyph(). An empty
 * atlas is the sign of box mode, which both check first. The UTF-8 helpers at the end use no font
 * state.
 */
#include "render/font.hpp"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace render {

engine::Result<Font> Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Error{"font " + file.string() + " cannot be read"};
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size check comes first because the offset lookup gets no buffer length and reads header
    // bytes.
    if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0)
        return engine::Error{"font " + file.string() + " is not a TrueType font"};
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return engine::Error{"font " + file.string() + " is not a TrueType font"};

    Font f;
    f.atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::array<stbtt_bakedchar, kCount> chars{};
    // A negative result means only some glyphs fitted; those that did still draw.
    if (stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, f.atlas_.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                             chars.data()) == 0)
        return engine::Error{"font " + file.string() + " has no glyphs to draw"};
    for (int i = 0; i < kCount; ++i)
        f.baked_[i] = {chars[i].x0,   chars[i].y0,   chars[i].x1,      chars[i].y1,
                       chars[i].xoff, chars[i].yoff, chars[i].xadvance};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Same height as the bake, so these metrics share the glyphs' scale. Ascent 1000, descent -200
    // and gap 0 give scale 0.04, ascent 40 and line height 48; descent is normally negative, so
    // subtracting it adds.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    f.ascent_ = ascent * scale;
    f.lineHeight_ = (ascent - descent + gap) * scale;
    return f;
}

Font Font::boxes() { return Font(); }

int Font::slot(char32_t cp) const {
    if (cp < kFirst || cp >= static_cast<char32_t>(kFirst + kCount)) cp = '?';
    return static_cast<int>(cp) - kFirst;
}

float Font::advance(char32_t cp, float size) const {
    if (isBoxes()) return size * 0.6f;
    return baked_[slot(cp)].xadvance * size / kBakePixels;
}

GlyphQuad Font::glyph(char32_t cp, float size) const {
    if (isBoxes()) {
        if (cp == ' ') return {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
        return {{size * 0.08f, 0}, {size * 0.52f, size * 0.7f}, {0, 0}, {1, 1}};
    }
    const Baked& b = baked_[slot(cp)];
    const float k = size / kBakePixels;
    // Baked offsets are y down from the baseline; the UI is y up.
    GlyphQuad q;
    q.min = {b.xoff * k, -(b.yoff + (b.y1 - b.y0)) * k};
    q.max = {(b.xoff + (b.x1 - b.x0)) * k, -b.yoff * k};
    const float inv = 1.0f / kAtlasSize;
    // The atlas has its top row first, so the quad's bottom edge takes the larger row, y1.
    q.uvMin = {b.x0 * inv, b.y1 * inv};
    q.uvMax = {b.x1 * inv, b.y0 * inv};
    return q;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and 3 << 6 | 29 (hex) is
        // 233, 'é'.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out += ok ? cp : U'\uFFFD';
        // A broken sequence uses up only its lead byte, so C3 41 gives U+FFFD and then 'A'.
        i += ok ? len : 1;
    }
    return out;
}

void dropLastCharacter(std::string& s) {
    // Pops continuation bytes until a lead or ASCII byte has gone too; an empty string stays
    // empty.
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace render
