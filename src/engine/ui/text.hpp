#pragma once
// A label. The text is kept exactly as authored, rich-text tags included
// ("<color=#FFD700>x2</color>"); plainText() is what a reader sees.

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

namespace engine {

class Text : public Component {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    std::string text;
    int fontSize = 14;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    Alignment alignment = Alignment::UpperLeft;
    bool richText = true;

    // The text without its <b>, <i>, <color=...> and <size=...> tags (and their
    // closing tags). Anything else in angle brackets is shown as written, and
    // with rich text off nothing is stripped.
    std::string plainText() const;

    void setText(std::string value) { text = std::move(value); }
};

// The stripping itself, for text that is not on a component.
std::string stripRichText(std::string_view text);

}  // namespace engine
