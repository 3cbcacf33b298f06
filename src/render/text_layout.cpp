#include "render/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

struct Letter {
    char32_t cp;
    engine::Color color;
    bool bold = false;
};

using Line = std::vector<Letter>;

struct Wrapped {
    std::vector<Line> lines;
    bool brokeWord = false;  // a word wider than the line was split
};

float widthOf(const Font& font, const Line& line, float size) {
    float w = 0;
    for (const Letter& l : line) w += font.face(l.bold).advance(l.cp, size);
    return w;
}

// Greedy word wrap: a line breaks at the last space that keeps it inside
// `maxWidth`; a word longer than the line breaks where it must.
Wrapped wrap(const Font& font, const std::vector<TextRun>& runs, float size, float maxWidth) {
    Wrapped out;
    std::vector<Line>& lines = out.lines;
    lines.emplace_back();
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
            const float adv = font.face(run.bold).advance(cp, size);
            if (cp != U' ' && width + adv > maxWidth && !line.empty()) {
                Line next;
                if (lastSpace > 0) {
                    next.assign(line.begin() + static_cast<std::ptrdiff_t>(lastSpace), line.end());
                    line.resize(lastSpace - 1);
                } else {
                    out.brokeWord = true;
                }
                lines.push_back(std::move(next));
                width = widthOf(font, lines.back(), size);
                lastSpace = 0;
            }
            Line& current = lines.back();
            current.push_back({cp, run.color, run.bold});
            width += adv;
            if (cp == U' ') lastSpace = current.size();
        }
    return out;
}

// Trailing spaces take no room at a line's end (a wrapped line keeps none, a typed one may).
float inkWidth(const Font& font, const Line& line, float size) {
    std::size_t n = line.size();
    while (n > 0 && line[n - 1].cp == U' ') --n;
    float w = 0;
    for (std::size_t i = 0; i < n; ++i) w += font.face(line[i].bold).advance(line[i].cp, size);
    return w;
}

// How many lines of `lineHeight` the height holds (a tiny slack for rounding).
std::size_t linesThatFit(float height, float lineHeight) {
    if (lineHeight <= 0) return 0;
    return static_cast<std::size_t>(std::max(0.0f, std::floor(height / lineHeight + 1e-3f)));
}

// Cuts the line from its end until it and "..." fit `width`, then adds the dots.
void ellipsize(const Font& font, Line& line, float size, float width) {
    const bool bold = !line.empty() && line.back().bold;
    const Font& face = font.face(bold);
    const float dots = 3 * face.advance(U'.', size);
    const engine::Color c = line.empty() ? engine::Color::white() : line.back().color;
    while (!line.empty() && (widthOf(font, line, size) + dots > width || line.back().cp == U' ')) line.pop_back();
    for (int i = 0; i < 3 && (i + 1) * face.advance(U'.', size) <= width + 0.01f; ++i) line.push_back({U'.', c, bold});
}

void cutToWidth(const Font& font, Line& line, float size, float width) {
    while (!line.empty() && inkWidth(font, line, size) > width + 0.01f) line.pop_back();
}

}  // namespace

bool textFits(const Font& font, const std::vector<TextRun>& runs, float size, const engine::UiRect& rect) {
    const Wrapped w = wrap(font, runs, size, rect.width);
    if (w.brokeWord) return false;
    for (const Line& line : w.lines)
        if (inkWidth(font, line, size) > rect.width + 0.01f) return false;  // one letter wider than the box
    return w.lines.size() <= linesThatFit(rect.height, font.lineHeight(size));
}

float bestFitSize(const Font& font, const std::vector<TextRun>& runs, const engine::UiRect& rect, float minSize,
                  float maxSize) {
    minSize = std::max(minSize, 0.0f);
    maxSize = std::max(maxSize, minSize);
    if (textFits(font, runs, maxSize, rect)) return maxSize;
    // Fitting is monotonic enough in the size for a bisection; a quarter
    // pixel is below what the eye tells apart.
    float lo = minSize, hi = maxSize;
    if (!textFits(font, runs, lo, rect)) return minSize;
    while (hi - lo > 0.25f) {
        const float mid = (lo + hi) * 0.5f;
        (textFits(font, runs, mid, rect) ? lo : hi) = mid;
    }
    return lo;
}

std::vector<PlacedGlyph> layoutText(const Font& font, const std::vector<TextRun>& runs, float size,
                                    const engine::UiRect& rect, engine::Text::Alignment alignment, Overflow overflow) {
    std::vector<PlacedGlyph> out;
    if (size <= 0.0f) return out;
    std::vector<Line> lines = wrap(font, runs, size, rect.width).lines;
    const float lineHeight = font.lineHeight(size);
    if (overflow != Overflow::Overflow) {
        const std::size_t fit = linesThatFit(rect.height, lineHeight);
        if (overflow == Overflow::Ellipsis) {
            // A box lower than one line still shows its first line: a label
            // cut to nothing tells the player less than one a little tall.
            const std::size_t keep = std::max<std::size_t>(fit, 1);
            if (lines.size() > keep) {
                lines.resize(keep);
                ellipsize(font, lines.back(), size, rect.width);
            }
            for (Line& line : lines)
                if (inkWidth(font, line, size) > rect.width + 0.01f) ellipsize(font, line, size, rect.width);
        } else {
            if (lines.size() > fit) lines.resize(fit);
            for (Line& line : lines) cutToWidth(font, line, size, rect.width);
        }
    }
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                                 : rect.y + blockHeight;
    float baseline = top - font.ascent(size);
    for (const Line& line : lines) {
        const float w = inkWidth(font, line, size);
        float pen = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
        for (const Letter& l : line) {
            const Font& face = font.face(l.bold);
            GlyphQuad g = face.glyph(l.cp, size);
            if (g.max.x > g.min.x) {
                g.min += glm::vec2(pen, baseline);
                g.max += glm::vec2(pen, baseline);
                out.push_back({g, l.color, l.bold && font.hasBold()});
            }
            pen += face.advance(l.cp, size);
        }
        baseline -= lineHeight;
    }
    return out;
}

}  // namespace render
