/*
 * Turns coloured runs into glyph quads in two passes: wrap() splits the text into lines of
 * letters, each with its run's colour, then layoutText() walks the lines with a pen, top line
 * first. Both passes measure with font.advance at the same size, so a line is placed with the
 * width it was broken at. y grows upwards, so the baseline falls by one line height per line.
 */
#include "render/text_layout.hpp"

namespace render {

namespace {

struct Letter {
    char32_t cp;
    engine::Color color;
};

using Line = std::vector<Letter>;

float widthOf(const Font& font, const Line& line, float size) {
    float w = 0;
    for (const Letter& l : line) w += font.advance(l.cp, size);
    return w;
}

// Greedy word wrap: a line breaks at the last space that keeps it inside
// `maxWidth`; a word longer than the line breaks where it must.
std::vector<Line> wrap(const Font& font, const std::vector<TextRun>& runs, float size, float maxWidth) {
    std::vector<Line> lines(1);
    float width = 0;
    std::size_t lastSpace = 0;  // index + 1 of the last space on the line, 0: none
    for (const TextRun& run : runs)
        for (char32_t cp : decodeUtf8(run.text)) {
            Line& line = lines.back();
            if (cp == U'\n') {
                lines.emplace_back();
                width = 0;
                lastSpace = 0;
                continue;
            }
            const float adv = font.advance(cp, size);
            // A space never forces a break and may hang past the edge. An empty line takes its
            // letter however wide, or a narrow rectangle would yield blank lines. With advances of
            // 1 and a width of 5, "ab cd" is full; a following `e` moves "cd" down, leaves "ab",
            // and the new line becomes "cde".
            if (cp != U' ' && width + adv > maxWidth && !line.empty()) {
                Line next;
                if (lastSpace > 0) {
                    next.assign(line.begin() + static_cast<std::ptrdiff_t>(lastSpace), line.end());
                    // Cuts the breaking space too, so it does not count towards the width when the
                    // line is centred or set right.
                    line.resize(lastSpace - 1);
                }
                lines.push_back(std::move(next));
                width = widthOf(font, lines.back(), size);
                lastSpace = 0;
            }
            // Fetched again, as the push_back above may have moved the lines and left `line`
            // dangling.
            Line& current = lines.back();
            current.push_back({cp, run.color});
            width += adv;
            if (cp == U' ') lastSpace = current.size();
        }
    return lines;
}

}  // namespace

std::vector<PlacedGlyph> layoutText(const Font& font, const std::vector<TextRun>& runs, float size,
                                    const engine::UiRect& rect, engine::Text::Alignment alignment) {
    std::vector<PlacedGlyph> out;
    if (size <= 0.0f) return out;
    const std::vector<Line> lines = wrap(font, runs, size, rect.width);
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    const float lineHeight = font.lineHeight(size);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The block's upper edge: with a height of 100 and a block of 40, the middle row gives rect.y
    // + 70, leaving 30 above and 30 below.
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                                 : rect.y + blockHeight;
    float baseline = top - font.ascent(size);
    for (const Line& line : lines) {
        const float w = widthOf(font, line, size);
        float pen = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
        for (const Letter& l : line) {
            GlyphQuad g = font.glyph(l.cp, size);
            // A glyph with no width adds no quad but still moves the pen.
            if (g.max.x > g.min.x) {
                g.min += glm::vec2(pen, baseline);
                g.max += glm::vec2(pen, baseline);
                out.push_back({g, l.color});
            }
            pen += font.advance(l.cp, size);
        }
        baseline -= lineHeight;
    }
    return out;
}

}  // namespace render
