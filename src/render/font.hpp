#pragma once
// A TrueType font baked once into a glyph atlas (stb_truetype), drawn at any
// size by scaling, with an optional bold face beside it for bold runs.
// Covers Latin-1; other characters show as '?'. A font that
// cannot load gives an empty Font whose glyphs draw as boxes, so text is still
// placed where it belongs.

#include <array>
#include <memory>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/result.hpp"

namespace render {

struct GlyphQuad {
    glm::vec2 min, max;      // in pixels at the requested size, relative to the pen on the baseline (y up)
    glm::vec2 uvMin, uvMax;  // in the atlas
};

class Font {
public:
    static constexpr float kBakePixels = 48.0f;
    static constexpr int kAtlasSize = 1024;
    static constexpr int kFirst = 32, kCount = 224;  // ' ' to 'ÿ'

    // Reads and bakes `file`; an Error names the file and the problem.
    static engine::Result<Font> load(const std::filesystem::path& file);
    // No font file: every glyph is a box.
    static Font boxes();

    bool isBoxes() const { return atlas_.empty(); }

    // The face bold runs draw in; without one they draw in this face.
    void setBold(std::shared_ptr<const Font> bold) { bold_ = std::move(bold); }
    bool hasBold() const { return bold_ != nullptr; }
    const Font& face(bool bold) const { return bold && bold_ ? *bold_ : *this; }
    const std::vector<unsigned char>& atlas() const { return atlas_; }

    // Pen advance of one code point at `size` pixels.
    float advance(char32_t cp, float size) const;
    GlyphQuad glyph(char32_t cp, float size) const;
    float ascent(float size) const { return ascent_ * size / kBakePixels; }
    float lineHeight(float size) const { return lineHeight_ * size / kBakePixels; }

private:
    struct Baked {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    int slot(char32_t cp) const;
    std::vector<unsigned char> atlas_;  // kAtlasSize² coverage bytes, top row first
    std::array<Baked, kCount> baked_{};
    float ascent_ = kBakePixels * 0.8f, lineHeight_ = kBakePixels * 1.2f;
    std::shared_ptr<const Font> bold_;
};

// The code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text);
// Drops the last UTF-8 character of `s` (a backspace).
void dropLastCharacter(std::string& s);

}  // namespace render
