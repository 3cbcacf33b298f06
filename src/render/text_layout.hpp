#pragma once
// Places a text's coloured runs inside its rectangle: words wrap at the
// rectangle's width, "\n" breaks a line, and the block aligns as the Text
// asks. Lines that do not fit below still draw (the text overflows), as on
// the phone.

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
};

std::vector<PlacedGlyph> layoutText(const Font& font, const std::vector<TextRun>& runs, float pixelSize,
                                    const engine::UiRect& rect, engine::Text::Alignment alignment);

}  // namespace render
