#pragma once
// Places a text's coloured runs inside its rectangle: words wrap at the
// rectangle's width, "\n" breaks a line, and the block aligns as the Text
// asks. What does not fit follows the text's overflow mode: drawn past the
// rectangle (Overflow), cut at the last line that fits with "..." (Ellipsis),
// or cut (Truncate). bestFitSize finds the largest size between two bounds
// at which the whole text fits without breaking a word.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "render/font.hpp"
#include "render/rich_text.hpp"

namespace render {

struct PlacedGlyph {
    GlyphQuad quad;  // in screen pixels
    engine::Color color;
    bool bold = false;  // from the bold face's atlas
};

using Overflow = engine::Text::OverflowMode;

std::vector<PlacedGlyph> layoutText(const Font& font, const std::vector<TextRun>& runs, float pixelSize,
                                    const engine::UiRect& rect, engine::Text::Alignment alignment,
                                    Overflow overflow = Overflow::Overflow);

// Whether the text at `pixelSize` fits `rect` whole: every word on a line of
// its own width or less, every line inside the height.
bool textFits(const Font& font, const std::vector<TextRun>& runs, float pixelSize, const engine::UiRect& rect);

// The largest size in [minSize, maxSize] (pixels) at which the text fits
// `rect`; minSize when none does (the overflow mode then cuts what is left).
float bestFitSize(const Font& font, const std::vector<TextRun>& runs, const engine::UiRect& rect, float minSize,
                  float maxSize);

}  // namespace render
