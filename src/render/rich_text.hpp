#pragma once
// A UI text split into runs of one colour and weight: <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=#RGB> and a few colour names nest, <b> makes a
// run bold; <i> and <size=...> are taken out as the UI model's plainText()
// does (one size and no italics per text). Anything else in angle brackets is
// shown as written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"

namespace render {

struct TextRun {
    std::string text;
    engine::Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// `bold`: the whole text is bold (the Text's font style), tags or not.
std::vector<TextRun> parseRichText(std::string_view text, engine::Color base, bool richText = true, bool bold = false);

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a name ("red", "white", ...).
std::optional<engine::Color> parseColorValue(std::string_view value);

}  // namespace render
