/*
 * Splits marked-up text into runs of one colour and weight in a single pass from left to right. A
 * stack holds the open colours and a counter the open bold tags; text between tags joins the last
 * run unless its look has changed. Colour values go through parseColorValue, which also reads
 * plain names.
 */
#include "render/rich_text.hpp"

#include <charconv>
#include <utility>

#include "engine/ui/text.hpp"

namespace render {

namespace {

constexpr std::pair<std::string_view, engine::Color> kNames[] = {
    {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},       {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},        {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},        {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},
};

std::optional<float> hexByte(std::string_view two) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(two.data(), two.data() + two.size(), v, 16);
    // Both characters must be used up: "1g" would otherwise pass as 1. A good pair such as "80"
    // gives 128 / 255, about 0.502.
    if (ec != std::errc() || p != two.data() + two.size()) return std::nullopt;
    return static_cast<float>(v) / 255.0f;
}

}  // namespace

std::optional<engine::Color> parseColorValue(std::string_view v) {
    // Takes off the quotes of a value written as color="red".
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    for (const auto& [name, c] : kNames)
        if (v == name) return c;
    if (v.empty() || v.front() != '#') return std::nullopt;
    std::string hex(v.substr(1));
    if (hex.size() == 3 || hex.size() == 4) {
        std::string wide;
        // Short forms double each digit: "f80" becomes "ff8800".
        for (char ch : hex) wide += std::string(2, ch);
        hex = wide;
    }
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    engine::Color c;
    float* ch[4] = {&c.r, &c.g, &c.b, &c.a};
    // Six digits fill red, green and blue only, so alpha keeps the value a new Color starts with.
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        auto b = hexByte(std::string_view(hex).substr(i * 2, 2));
        if (!b) return std::nullopt;
        *ch[i] = *b;
    }
    return c;
}

std::vector<TextRun> parseRichText(std::string_view text, engine::Color base, bool richText, bool bold) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is never popped, so there is always a current colour.
    std::vector<engine::Color> stack{base};
    int boldDepth = 0;  // open <b> tags
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        const bool b = bold || boldDepth > 0;
        if (runs.empty() || !(runs.back().color == stack.back()) || runs.back().bold != b)
            runs.push_back({"", stack.back(), b});
        runs.back().text += s;
    };
    if (!richText) {
        append(text);
        return runs;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        append(text.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i));
        if (lt == std::string_view::npos) break;
        // The UI model decides what is a tag, so the drawn text always reads as plainText().
        const std::size_t close = text.find('>', lt);
        const std::string_view tag =
            close == std::string_view::npos ? text.substr(lt) : text.substr(lt, close - lt + 1);
        // A bracket that opens no tag is written out alone and the scan resumes right after it, so
        // a real tag further on is still found.
        if (close == std::string_view::npos || !engine::stripRichText(tag).empty()) {
            append("<");
            i = lt + 1;
            continue;
        }
        const std::string_view inner = tag.substr(1, tag.size() - 2);
        if (inner == "b") {
            ++boldDepth;
        } else if (inner == "/b") {
            // A closing tag without an opening one is dropped and changes nothing.
            if (boldDepth > 0) --boldDepth;
        } else if (inner == "/color") {
            if (stack.size() > 1) stack.pop_back();
        } else if (inner.starts_with("color=")) {
            auto c = parseColorValue(inner.substr(6));
            // The text's own alpha still fades a coloured run.
            engine::Color next = stack.back();
            if (c) {
                next = *c;
                next.a *= base.a;
            }
            // An unreadable colour pushes the current one again, so its closing tag pops this
            // entry and not an outer colour.
            stack.push_back(next);
        }
        // Tags with no branch above, such as italics and size, just vanish here.
        i = close + 1;
    }
    return runs;
}

}  // namespace render
