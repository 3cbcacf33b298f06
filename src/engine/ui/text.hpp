#pragma once
// A label. The text is kept exactly as authored, rich-text tags included
// ("<color=#FFD700>x2</color>"); plainText() is what a reader sees. How it
// is drawn: at fontSize, or with enableAutoSizing at the largest size from
// fontSizeMin to fontSizeMax that fits its box whole; what still does not fit
// follows overflowMode; an outline and a drop shadow keep it readable over the
// game. Sizes, widths and offsets are canvas units.

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

#include <glm/glm.hpp>

namespace engine {

class Text : public Component {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    // Overflow: lines run past the box; Ellipsis: cut at the last line that
    // fits, ending in "..." (the first line always shows); Truncate: cut.
    enum class OverflowMode { Overflow, Ellipsis, Truncate };
    enum class FontStyle { Normal, Bold };

    std::string text;
    int fontSize = 14;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    Alignment alignment = Alignment::UpperLeft;
    bool richText = true;
    FontStyle fontStyle = FontStyle::Normal;  // Bold: the whole text in the bold face (as <b> does a run)

    bool enableAutoSizing = false;
    int fontSizeMin = 18;
    int fontSizeMax = 72;
    OverflowMode overflowMode = OverflowMode::Ellipsis;

    float outlineWidth = 0.0f;  // 0: no outline
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 shadowOffset{0.0f, 0.0f};  // right and up; (0, 0): no shadow
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    // The text without its <b>, <i>, <color=...> and <size=...> tags (and their
    // closing tags). Anything else in angle brackets is shown as written, and
    // with rich text off nothing is stripped.
    std::string plainText() const;

    void setText(std::string value) { text = std::move(value); }
};

// The stripping itself, for text that is not on a component.
std::string stripRichText(std::string_view text);

}  // namespace engine
