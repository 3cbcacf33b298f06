#pragma once
// Where and how big a UI Text is drawn on a screen: its rectangle in pixels,
// its font size in pixels (canvas units scaled as its rectangle is, or the
// best fit between its bounds) and its style. The UI pass draws through it,
// and the tests that check every shipped label against its box use it too.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "render/font.hpp"
#include "render/rich_text.hpp"
#include "render/text_painter.hpp"

namespace render {

struct UiTextLayout {
    engine::UiRect rect;  // on screen, pixels
    float pixelSize = 0;
    TextStyle style;
};

// `runs`: the text as it will be drawn (its rich-text runs).
UiTextLayout layoutUiText(const engine::Text& text, const engine::RectTransform& rect, glm::vec2 screen,
                          const Font& font, const std::vector<TextRun>& runs);

}  // namespace render
