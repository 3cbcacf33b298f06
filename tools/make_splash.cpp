// Draws the three portrait splash pictures the start-up scene cycles through
// and writes them as PNG:
//   splash_0.png  night city: police light bar glow, a runner leaping a roof gap
//   splash_1.png  the police badge emblem over the title
//   splash_2.png  a sunset course of floating platforms over lava, with a ladder
//
//   make_splash [OUT_DIR]      (default: data/sprites)
//
// Everything is drawn procedurally with a fixed seed, so running the tool
// again gives the same files byte for byte. Shapes are sampled on a grid
// twice as fine as the picture and averaged down, which smooths their edges.

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSuper = 2;  // samples per pixel along each axis
constexpr float kPi = 3.14159265358979f;

struct Color {
    float r = 0, g = 0, b = 0;
};

Color hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f};
}
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

struct Vec {
    float x = 0, y = 0;
};

// The tool's own small generator, so the pictures do not depend on which
// standard library built the tool.
class Dice {
public:
    explicit Dice(uint64_t seed) : s_(seed) {}
    float next() {  // [0, 1)
        s_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    uint64_t s_;
};

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A picture being drawn, in picture pixels (origin top-left, y down); each
// drawing call is sampled on the finer grid.
class Canvas {
public:
    Canvas() : w_(kWidth * kSuper), h_(kHeight * kSuper), px_(static_cast<std::size_t>(w_) * h_) {}

    // Paints every sample from a function of its position.
    void shade(const std::function<Color(float x, float y)>& f) {
        for (int sy = 0; sy < h_; ++sy)
            for (int sx = 0; sx < w_; ++sx) at(sx, sy) = f(toPic(sx), toPic(sy));
    }

    // Blends `f` over the samples inside the box, with the alpha it returns.
    void paint(float x0, float y0, float x1, float y1, const std::function<float(float x, float y, Color& c)>& f) {
        const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * kSuper)));
        const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * kSuper)));
        const int sx1 = std::min(w_, static_cast<int>(std::ceil(x1 * kSuper)));
        const int sy1 = std::min(h_, static_cast<int>(std::ceil(y1 * kSuper)));
        for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx) {
                Color c;
                const float a = f(toPic(sx), toPic(sy), c);
                if (a <= 0) continue;
                Color& d = at(sx, sy);
                d = mix(d, c, std::min(a, 1.0f));
            }
    }

    // Adds light: a soft radial glow that brightens what is below it.
    void glow(Vec c, float radius, Color color, float strength, float squashY = 1.0f) {
        for (int sy = std::max(0, int((c.y - radius * squashY) * kSuper)); sy < std::min(h_, int((c.y + radius * squashY) * kSuper) + 1); ++sy)
            for (int sx = std::max(0, int((c.x - radius) * kSuper)); sx < std::min(w_, int((c.x + radius) * kSuper) + 1); ++sx) {
                const float dx = (toPic(sx) - c.x) / radius, dy = (toPic(sy) - c.y) / (radius * squashY);
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1) continue;
                const float k = strength * (1 - d2) * (1 - d2);
                Color& d = at(sx, sy);
                d = {d.r + color.r * k, d.g + color.g * k, d.b + color.b * k};
            }
    }

    // Even-odd scanline fill of a polygon.
    void polygon(const std::vector<Vec>& pts, Color color, float alpha = 1.0f) {
        polygonShaded(pts, [&](float, float) { return color; }, alpha);
    }
    void polygonShaded(const std::vector<Vec>& pts, const std::function<Color(float x, float y)>& f, float alpha = 1.0f) {
        if (pts.size() < 3) return;
        float minY = pts[0].y, maxY = pts[0].y;
        for (auto p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        const int sy0 = std::max(0, static_cast<int>(std::floor(minY * kSuper)));
        const int sy1 = std::min(h_ - 1, static_cast<int>(std::ceil(maxY * kSuper)));
        std::vector<float> xs;
        for (int sy = sy0; sy <= sy1; ++sy) {
            const float y = toPic(sy);
            xs.clear();
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                const int sx0 = std::max(0, static_cast<int>(std::ceil(xs[i] * kSuper - 0.5f)));
                const int sx1 = std::min(w_ - 1, static_cast<int>(std::floor(xs[i + 1] * kSuper - 0.5f)));
                for (int sx = sx0; sx <= sx1; ++sx) {
                    Color& d = at(sx, sy);
                    d = mix(d, f(toPic(sx), y), alpha);
                }
            }
        }
    }

    void rect(float x0, float y0, float x1, float y1, Color color, float alpha = 1.0f) {
        polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color, alpha);
    }

    void circle(Vec c, float r, Color color, float alpha = 1.0f) {
        paint(c.x - r, c.y - r, c.x + r, c.y + r, [&](float x, float y, Color& out) {
            out = color;
            return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r ? alpha : 0.0f;
        });
    }

    // A thick stroke with round ends (limbs, rails).
    void capsule(Vec a, Vec b, float r, Color color, float alpha = 1.0f) {
        const float minX = std::min(a.x, b.x) - r, maxX = std::max(a.x, b.x) + r;
        const float minY = std::min(a.y, b.y) - r, maxY = std::max(a.y, b.y) + r;
        const float vx = b.x - a.x, vy = b.y - a.y, len2 = std::max(vx * vx + vy * vy, 1e-6f);
        paint(minX, minY, maxX, maxY, [&](float x, float y, Color& out) {
            const float t = std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0f, 1.0f);
            const float dx = x - (a.x + vx * t), dy = y - (a.y + vy * t);
            out = color;
            return dx * dx + dy * dy <= r * r ? alpha : 0.0f;
        });
    }

    // Averages the samples down to 8-bit RGB. No dither: at this size the
    // sky bands are not visible, and dither noise would double the files.
    std::vector<unsigned char> pixels() const {
        std::vector<unsigned char> out(static_cast<std::size_t>(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Color sum;
                for (int j = 0; j < kSuper; ++j)
                    for (int i = 0; i < kSuper; ++i) {
                        const Color& c = px_[static_cast<std::size_t>(y * kSuper + j) * w_ + (x * kSuper + i)];
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    }
                const float n = kSuper * kSuper;
                const float ch[3] = {sum.r / n, sum.g / n, sum.b / n};
                for (int k = 0; k < 3; ++k) {
                    const float v = std::clamp(ch[k] * 255.0f, 0.0f, 255.0f);
                    out[(static_cast<std::size_t>(y) * kWidth + x) * 3 + k] = static_cast<unsigned char>(v + 0.5f);
                }
            }
        return out;
    }

private:
    static float toPic(int s) { return (s + 0.5f) / kSuper; }
    Color& at(int sx, int sy) { return px_[static_cast<std::size_t>(sy) * w_ + sx]; }

    int w_, h_;
    std::vector<Color> px_;
};

// A vertical gradient through evenly spaced colour stops.
Color gradient(const std::vector<Color>& stops, float t) {
    t = std::clamp(t, 0.0f, 1.0f) * (stops.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
    return mix(stops[i], stops[i + 1], t - i);
}

// ---------------------------------------------------------------- the runner

// A running figure in a leaping pose: head, torso and four limbs as
// capsules, `s` pixels per unit, facing right.
void runner(Canvas& c, Vec hip, float s, Color body, Color rim) {
    auto p = [&](float x, float y) { return Vec{hip.x + x * s, hip.y + y * s}; };
    const Vec neck = p(0.35f, -1.45f), head = p(0.52f, -1.95f);
    const Vec kneeF = p(0.85f, -0.35f), footF = p(1.45f, 0.05f);
    const Vec kneeB = p(-0.7f, 0.35f), footB = p(-1.35f, 0.05f);
    const Vec elbowF = p(0.95f, -1.25f), handF = p(1.4f, -1.7f);
    const Vec elbowB = p(-0.35f, -1.05f), handB = p(-0.95f, -1.2f);
    const float limb = 0.16f * s;
    // The rim light is the same figure drawn a little larger and offset
    // toward the light, then covered by the body.
    for (int pass = 0; pass < 2; ++pass) {
        const Color col = pass == 0 ? rim : body;
        const float grow = pass == 0 ? 0.045f * s : 0.0f;
        const Vec off = pass == 0 ? Vec{-0.04f * s, 0.03f * s} : Vec{0, 0};
        auto q = [&](Vec v) { return Vec{v.x + off.x, v.y + off.y}; };
        c.capsule(q(hip), q(kneeB), limb + grow, col);
        c.capsule(q(kneeB), q(footB), limb * 0.9f + grow, col);
        c.capsule(q(elbowB), q(handB), limb * 0.75f + grow, col);
        c.capsule(q(neck), q(elbowB), limb * 0.8f + grow, col);
        c.capsule(q(hip), q(neck), limb * 1.45f + grow, col);
        c.circle(q(head), 0.3f * s + grow, col);
        c.capsule(q(hip), q(kneeF), limb + grow, col);
        c.capsule(q(kneeF), q(footF), limb * 0.9f + grow, col);
        c.capsule(q(neck), q(elbowF), limb * 0.8f + grow, col);
        c.capsule(q(elbowF), q(handF), limb * 0.75f + grow, col);
    }
}

// ---------------------------------------------------------------- title font

// A chunky 5x7 block font for the title letters only.
const std::array<const char*, 7>* glyph(char ch) {
    static const std::array<const char*, 7> P = {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
    static const std::array<const char*, 7> O = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const std::array<const char*, 7> L = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
    static const std::array<const char*, 7> I = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"};
    static const std::array<const char*, 7> C = {".####", "#....", "#....", "#....", "#....", "#....", ".####"};
    static const std::array<const char*, 7> E = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const std::array<const char*, 7> A = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const std::array<const char*, 7> R = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
    static const std::array<const char*, 7> K = {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
    static const std::array<const char*, 7> U = {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    switch (ch) {
        case 'P': return &P;
        case 'O': return &O;
        case 'L': return &L;
        case 'I': return &I;
        case 'C': return &C;
        case 'E': return &E;
        case 'A': return &A;
        case 'R': return &R;
        case 'K': return &K;
        case 'U': return &U;
        default: return nullptr;
    }
}

// Draws `text` centred on `cx` with its top at `top`, `cell` pixels per font
// cell: a dark outline, a drop shadow and a vertical two-colour fill.
void title(Canvas& c, const std::string& text, float cx, float top, float cell, Color fillTop, Color fillBottom,
           Color outline) {
    const float advance = 6 * cell;
    const float width = advance * text.size() - cell;
    const float left = cx - width / 2;
    auto cells = [&](const std::function<void(float x, float y)>& each) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto* g = glyph(text[i]);
            if (!g) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if ((*g)[row][col] == '#') each(left + i * advance + col * cell, top + row * cell);
        }
    };
    const float o = cell * 0.32f;
    cells([&](float x, float y) { c.rect(x - o + cell * 0.25f, y - o + cell * 0.35f, x + cell + o + cell * 0.25f, y + cell + o + cell * 0.35f, hex(0x000000), 0.55f); });
    cells([&](float x, float y) { c.rect(x - o, y - o, x + cell + o, y + cell + o, outline); });
    cells([&](float x, float y) {
        c.polygonShaded({{x, y}, {x + cell, y}, {x + cell, y + cell}, {x, y + cell}},
                        [&](float, float py) { return mix(fillTop, fillBottom, std::clamp((py - top) / (7 * cell), 0.0f, 1.0f)); });
    });
}

// ---------------------------------------------------------------- pictures

void drawCity(Canvas& c) {
    Dice dice(0xC17E);
    const float horizon = 640;
    c.shade([&](float, float y) {
        return gradient({hex(0x03051a), hex(0x0b1240), hex(0x2a1b5e), hex(0x5a2a6e)}, y / horizon);
    });
    for (int i = 0; i < 160; ++i) {
        const Vec s{dice.range(0, kWidth), dice.range(0, horizon * 0.7f)};
        const float b = dice.range(0.35f, 1.0f);
        c.circle(s, dice.range(0.5f, 1.3f), mix(hex(0x8090ff), hex(0xffffff), b), b);
    }
    // Moon with its halo.
    c.glow({420, 150}, 190, hex(0x4a5aa0), 0.45f);
    c.circle({420, 150}, 46, hex(0xf2eedc));
    c.circle({438, 140}, 42, hex(0xdad5c0), 0.35f);
    c.circle({404, 168}, 8, hex(0xcfc9b2), 0.6f);
    c.circle({430, 128}, 5, hex(0xcfc9b2), 0.6f);

    // Far skyline, two layers, with lit windows on the nearer one.
    for (int layer = 0; layer < 2; ++layer) {
        const Color tone = layer == 0 ? hex(0x1c1748) : hex(0x120f33);
        float x = -10;
        while (x < kWidth) {
            const float w = dice.range(34, 70);
            const float top = horizon - (layer == 0 ? dice.range(120, 260) : dice.range(60, 190)) - layer * 20;
            c.rect(x, top, x + w - 2, kHeight, tone);
            if (layer == 0 && dice.next() < 0.35f) c.rect(x + w * 0.45f, top - 22, x + w * 0.5f, top, tone);
            if (layer == 1)
                for (float wy = top + 10; wy < kHeight; wy += 14)
                    for (float wx = x + 6; wx < x + w - 10; wx += 11)
                        if (dice.next() < 0.22f)
                            c.rect(wx, wy, wx + 5, wy + 7, mix(hex(0xffc76a), hex(0xfff1b0), dice.next()), 0.85f);
            x += w;
        }
    }
    // Street haze where the light bar lights the fog between the roofs.
    c.glow({150, 760}, 300, hex(0xc01030), 0.35f, 0.7f);
    c.glow({390, 760}, 300, hex(0x1040c0), 0.4f, 0.7f);

    // Near roofs: the runner jumps the gap from the left one to the right one.
    const Color roof = hex(0x07060f), edge = hex(0x2c2650);
    c.rect(0, 640, 220, 960, roof);
    c.rect(0, 636, 222, 644, edge);
    c.rect(320, 690, 540, 960, roof);
    c.rect(318, 686, 540, 694, edge);
    // Rooftop clutter: vents, a water tank, an antenna.
    c.rect(30, 606, 80, 638, roof);
    c.rect(26, 601, 84, 608, edge);
    c.rect(440, 610, 500, 688, roof);
    c.rect(436, 602, 504, 610, edge);
    c.polygon({{434, 602}, {470, 578}, {506, 602}}, roof);
    c.capsule({360, 690}, {360, 610}, 2, roof);
    c.circle({360, 608}, 3.5f, hex(0xff3040));
    c.glow({360, 608}, 16, hex(0xff3040), 0.6f);

    // Police car on the left roof, its light bar glowing red and blue.
    const float carY = 636;
    c.polygon({{92, carY - 6}, {98, carY - 32}, {128, carY - 36}, {150, carY - 58}, {196, carY - 58}, {214, carY - 36},
               {222, carY - 32}, {222, carY - 6}},
              hex(0x0c0b1c));
    c.polygon({{156, carY - 54}, {192, carY - 54}, {206, carY - 37}, {142, carY - 37}}, hex(0x263a66));
    c.circle({124, carY - 6}, 13, hex(0x020205));
    c.circle({196, carY - 6}, 13, hex(0x020205));
    c.rect(160, carY - 66, 174, carY - 58, hex(0xff2a3a));
    c.rect(174, carY - 66, 188, carY - 58, hex(0x2a6aff));
    // Red to the left, blue to the right, so the two colours read apart.
    c.glow({140, carY - 62}, 120, hex(0xff1030), 0.55f);
    c.glow({208, carY - 62}, 120, hex(0x1050ff), 0.6f);
    c.glow({166, carY - 62}, 18, hex(0xff8090), 0.7f);
    c.glow({182, carY - 62}, 18, hex(0x80a0ff), 0.7f);
    // Its light beams sweep the sky.
    c.polygon({{167, carY - 64}, {40, 250}, {120, 230}}, hex(0xff3050), 0.10f);
    c.polygon({{181, carY - 64}, {300, 230}, {390, 260}}, hex(0x3070ff), 0.12f);

    // The runner mid-leap over the gap, lit red from behind and blue ahead.
    runner(c, {268, 540}, 34, hex(0x05040a), hex(0x6a8cff));
    c.glow({268, 500}, 80, hex(0x5070ff), 0.12f);

    // A little ground fog over the street edge.
    c.paint(0, 880, kWidth, kHeight, [](float, float y, Color& out) {
        out = hex(0x3a2a6a);
        return smoothstep(880, 960, y) * 0.35f;
    });
}

// A star with `points` tips between radii `inner` and `outer`, each tip
// split into a light and a dark facet so it reads as embossed metal.
void facetedStar(Canvas& c, Vec ctr, int points, float outer, float inner, Color light, Color dark, float turn) {
    for (int i = 0; i < points; ++i) {
        const float a = turn + i * 2 * kPi / points;
        const float aL = a - kPi / points, aR = a + kPi / points;
        const Vec tip{ctr.x + std::cos(a) * outer, ctr.y + std::sin(a) * outer};
        const Vec l{ctr.x + std::cos(aL) * inner, ctr.y + std::sin(aL) * inner};
        const Vec r{ctr.x + std::cos(aR) * inner, ctr.y + std::sin(aR) * inner};
        // Facets facing the light (top-left) are brighter.
        const float facingL = 0.5f + 0.5f * std::cos(a - kPi / points / 2 - (-2.3f));
        const float facingR = 0.5f + 0.5f * std::cos(a + kPi / points / 2 - (-2.3f));
        c.polygon({ctr, l, tip}, mix(dark, light, 0.35f + 0.65f * facingL));
        c.polygon({ctr, tip, r}, mix(dark, light, 0.15f + 0.55f * facingR));
    }
}

void drawBadge(Canvas& c) {
    const Vec ctr{270, 370};
    c.shade([&](float x, float y) {
        const float d = std::hypot(x - ctr.x, (y - ctr.y) * 0.9f) / 620.0f;
        return mix(hex(0x1a3a8a), hex(0x040818), std::clamp(d, 0.0f, 1.0f));
    });
    // Sunburst rays behind the emblem.
    for (int i = 0; i < 24; ++i) {
        const float a0 = i * 2 * kPi / 24, a1 = a0 + kPi / 24;
        c.polygon({ctr, {ctr.x + std::cos(a0) * 900, ctr.y + std::sin(a0) * 900},
                   {ctr.x + std::cos(a1) * 900, ctr.y + std::sin(a1) * 900}},
                  hex(0x6a9aff), 0.07f);
    }
    // Red and blue light from either side, as from a parked patrol car.
    c.glow({-40, 640}, 360, hex(0xff1030), 0.55f);
    c.glow({580, 640}, 360, hex(0x1050ff), 0.65f);
    c.glow(ctr, 260, hex(0xffd27a), 0.25f);

    // The shield behind the star.
    auto shield = [&](float grow) {
        std::vector<Vec> pts;
        const float w = 170 + grow, top = ctr.y - 200 - grow, shoulder = ctr.y - 110, bottom = ctr.y + 215 + grow * 1.3f;
        pts.push_back({ctr.x, top + 28});  // the notch between the two top lobes
        pts.push_back({ctr.x - w * 0.45f, top});
        pts.push_back({ctr.x - w * 0.8f, top + 30});
        pts.push_back({ctr.x - w, shoulder - 40});
        pts.push_back({ctr.x - w, shoulder + 60});
        for (int i = 0; i <= 20; ++i) {  // the curved lower half down to the point
            const float t = i / 20.0f;
            const float ang = t * kPi / 2;
            pts.push_back({ctr.x - w * std::cos(ang), shoulder + 60 + (bottom - shoulder - 60) * std::sin(ang)});
        }
        for (int i = 20; i >= 0; --i) {
            const float t = i / 20.0f;
            const float ang = t * kPi / 2;
            pts.push_back({ctr.x + w * std::cos(ang), shoulder + 60 + (bottom - shoulder - 60) * std::sin(ang)});
        }
        pts.push_back({ctr.x + w, shoulder + 60});
        pts.push_back({ctr.x + w, shoulder - 40});
        pts.push_back({ctr.x + w * 0.8f, top + 30});
        pts.push_back({ctr.x + w * 0.45f, top});
        return pts;
    };
    {
        auto s = shield(14);
        for (auto& p : s) p = {p.x + 8, p.y + 14};
        c.polygon(s, hex(0x000000), 0.45f);
    }
    c.polygonShaded(shield(14), [&](float x, float y) {
        return mix(hex(0xffe9a0), hex(0x8a5a12), std::clamp(((x - ctr.x) * 0.5f + (y - ctr.y)) / 420 + 0.5f, 0.0f, 1.0f));
    });
    c.polygonShaded(shield(2), [&](float x, float y) {
        return mix(hex(0x6a4510), hex(0xe0b550), std::clamp(((x - ctr.x) * 0.5f + (y - ctr.y)) / 420 + 0.5f, 0.0f, 1.0f));
    });
    c.polygonShaded(shield(-10), [&](float, float y) { return mix(hex(0x1d3f9a), hex(0x0b1a4a), (y - ctr.y + 200) / 420); });

    // The star with ball tips, as on a badge.
    const float turn = -kPi / 2;
    facetedStar(c, ctr, 5, 150, 64, hex(0xfff4c0), hex(0x9a6a18), turn);
    for (int i = 0; i < 5; ++i) {
        const float a = turn + i * 2 * kPi / 5;
        const Vec tip{ctr.x + std::cos(a) * 152, ctr.y + std::sin(a) * 152};
        c.circle(tip, 13, hex(0x9a6a18));
        c.circle({tip.x - 3, tip.y - 3}, 9, hex(0xffe8a0));
    }
    // The centre seal: a ring and a small inner star.
    c.circle(ctr, 58, hex(0x7a5012));
    c.circle(ctr, 52, hex(0xf0c860));
    c.circle(ctr, 44, hex(0x14307a));
    facetedStar(c, ctr, 5, 36, 15, hex(0xfff4c0), hex(0xb07c20), turn);

    // The title on a ribbon banner under the badge.
    const float bannerTop = 640, bannerBottom = 790;
    const Color red = hex(0xb01020), redDark = hex(0x5a0810);
    c.polygon({{14, bannerTop + 30}, {70, bannerTop + 30}, {70, bannerBottom + 26}, {14, bannerBottom + 26}, {40, (bannerTop + bannerBottom) / 2 + 28}}, redDark);
    c.polygon({{526, bannerTop + 30}, {470, bannerTop + 30}, {470, bannerBottom + 26}, {526, bannerBottom + 26}, {500, (bannerTop + bannerBottom) / 2 + 28}}, redDark);
    c.polygon({{50, bannerTop + 30}, {70, bannerBottom + 26}, {70, bannerBottom}}, hex(0x300408));
    c.polygon({{490, bannerTop + 30}, {470, bannerBottom + 26}, {470, bannerBottom}}, hex(0x300408));
    c.polygonShaded({{50, bannerTop}, {490, bannerTop}, {490, bannerBottom}, {50, bannerBottom}},
                    [&](float, float y) { return mix(hex(0xe02030), red, (y - bannerTop) / (bannerBottom - bannerTop)); });
    c.rect(50, bannerTop + 6, 490, bannerTop + 9, hex(0xffd27a), 0.8f);
    c.rect(50, bannerBottom - 9, 490, bannerBottom - 6, hex(0xffd27a), 0.8f);
    title(c, "POLICE", 270, bannerTop + 16, 7.5f, hex(0xffffff), hex(0xffd27a), hex(0x3a0208));
    title(c, "PARKOUR", 270, bannerTop + 84, 7.5f, hex(0xffffff), hex(0xffd27a), hex(0x3a0208));

    // Small stars either side of the banner's foot.
    for (int i = 0; i < 3; ++i) {
        const Vec p{210.0f + i * 60.0f, 850};
        facetedStar(c, p, 5, 16, 7, hex(0xfff0b0), hex(0xa07020), turn);
    }
}

// A floating rock slab: a flat top with a lit lip and a jagged underside.
void platform(Canvas& c, Vec topLeft, float width, float depth, Dice& dice) {
    const float x0 = topLeft.x, x1 = topLeft.x + width, y = topLeft.y;
    std::vector<Vec> under{{x0, y}, {x1, y}};
    const int teeth = 7;
    for (int i = 0; i <= teeth; ++i) {
        const float t = 1.0f - static_cast<float>(i) / teeth;
        const float bulge = std::sin(t * kPi);
        under.push_back({x0 + width * t, y + 14 + depth * bulge * dice.range(0.7f, 1.0f)});
    }
    c.polygonShaded(under, [&](float, float py) { return mix(hex(0x4a2a3a), hex(0x1a0a14), (py - y) / (depth + 14)); });
    // Lava light on the underside.
    c.paint(x0, y, x1, y + depth + 20, [&](float px, float py, Color& out) {
        out = hex(0xff6a20);
        const float t = (py - y) / (depth + 14);
        return t > 0.3f && px > x0 && px < x1 ? 0.25f * smoothstep(0.3f, 1.0f, t) * std::sin((px - x0) / width * kPi) : 0.0f;
    });
    c.rect(x0 - 3, y - 10, x1 + 3, y + 6, hex(0x8a6a5a));
    c.rect(x0 - 3, y - 12, x1 + 3, y - 7, hex(0xe8c08a));
    // Grass tufts on the lit lip.
    for (float gx = x0; gx < x1; gx += dice.range(9, 18))
        c.polygon({{gx, y - 10}, {gx + 3, y - 18 - dice.range(0, 6)}, {gx + 6, y - 10}}, hex(0x6aa040));
}

void drawLavaCourse(Canvas& c) {
    Dice dice(0x1A7A);
    const float horizon = 560;
    c.shade([&](float, float y) {
        return gradient({hex(0x2a1450), hex(0x7a2a6a), hex(0xe0505a), hex(0xff9a40), hex(0xffd070)}, y / horizon);
    });
    // The sun sinking behind the mountains.
    c.glow({270, 520}, 340, hex(0xffb050), 0.6f);
    c.circle({270, 520}, 110, hex(0xfff0b0));
    // Bands cut through the lower half of the disc, showing the sky behind.
    c.paint(160, 470, 380, 630, [&](float x, float y, Color& out) {
        const float band = (y - 470) / 14.0f;
        const float gapWidth = 0.18f + 0.07f * band;
        const bool inDisc = (x - 270) * (x - 270) + (y - 520) * (y - 520) < 112 * 112;
        out = gradient({hex(0x2a1450), hex(0x7a2a6a), hex(0xe0505a), hex(0xff9a40), hex(0xffd070)}, y / horizon);
        return inDisc && band - std::floor(band) < gapWidth ? 1.0f : 0.0f;
    });
    // Long cloud streaks.
    for (int i = 0; i < 7; ++i) {
        const float y = dice.range(120, 420), x = dice.range(-80, 400), w = dice.range(120, 260);
        c.capsule({x, y}, {x + w, y}, dice.range(4, 9), hex(0xffc090), 0.35f);
    }
    // Two ranges of mountains, far then near.
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<Vec> ridge{{0, 700}};
        float x = 0, h = layer == 0 ? 480 : 540;
        while (x <= kWidth) {
            ridge.push_back({x, h});
            x += dice.range(30, 70);
            h = std::clamp(h + dice.range(-50, 50), layer == 0 ? 430.0f : 500.0f, layer == 0 ? 540.0f : 600.0f);
        }
        ridge.push_back({static_cast<float>(kWidth), h});
        ridge.push_back({static_cast<float>(kWidth), 700});
        c.polygon(ridge, layer == 0 ? hex(0x7a3a6a) : hex(0x4a1e44));
    }

    // The lava sea: hot bands that brighten toward the viewer.
    const float lavaTop = 640;
    c.paint(0, lavaTop, kWidth, kHeight, [&](float x, float y, Color& out) {
        const float t = (y - lavaTop) / (kHeight - lavaTop);
        const float waves = std::sin(x * 0.045f + y * 0.11f) * std::sin(x * 0.013f - y * 0.05f) +
                            0.5f * std::sin(x * 0.09f - y * 0.2f);
        // Glowing veins where the wave field crosses zero, dark crust on its crests.
        const float vein = 1.0f - smoothstep(0.0f, 0.10f + 0.08f * t, std::fabs(waves));
        const float crust = smoothstep(0.6f, 1.2f, waves);
        Color base = mix(hex(0xa0180a), hex(0xf04a10), t);
        base = mix(base, hex(0x3a0806), crust * 0.8f);
        out = mix(base, hex(0xffd850), vein);
        return 1.0f;
    });
    c.glow({270, lavaTop}, 420, hex(0xff5010), 0.35f, 0.25f);
    c.glow({270, 900}, 360, hex(0xff7020), 0.3f, 0.5f);
    // Bubbles.
    for (int i = 0; i < 18; ++i) {
        const Vec b{dice.range(0, kWidth), dice.range(lavaTop + 20, kHeight)};
        const float r = dice.range(3, 9) * (b.y - lavaTop) / 200;
        c.circle(b, r, hex(0xffe070), 0.8f);
        c.circle({b.x - r * 0.3f, b.y - r * 0.3f}, r * 0.4f, hex(0xfffbe0), 0.8f);
    }

    // The course: platforms climbing toward the top right, and a ladder up
    // the biggest step.
    Dice rock(0x50CC);
    platform(c, {20, 800}, 180, 70, rock);
    platform(c, {270, 700}, 130, 55, rock);
    platform(c, {80, 560}, 150, 60, rock);
    platform(c, {330, 380}, 170, 70, rock);
    platform(c, {150, 250}, 90, 40, rock);
    // Ladder from the third platform up to the fourth.
    const Color wood = hex(0x5a3418), woodLight = hex(0xb07a40);
    const Vec foot{200, 552}, top{350, 370};
    const float rail = 22;
    c.capsule({foot.x - rail / 2, foot.y}, {top.x - rail / 2, top.y}, 3.5f, wood);
    c.capsule({foot.x + rail / 2 + 8, foot.y + 4}, {top.x + rail / 2 + 8, top.y + 4}, 3.5f, wood);
    for (int i = 1; i < 10; ++i) {
        const float t = i / 10.0f;
        const Vec a{foot.x - rail / 2 + (top.x - foot.x) * t, foot.y + (top.y - foot.y) * t};
        c.capsule(a, {a.x + rail + 8, a.y + 4}, 2.5f, woodLight);
    }
    // A runner sprinting along the top platform toward the last jump.
    runner(c, {410, 345}, 17, hex(0x1a1030), hex(0xffb060));
    // Heat shimmer above the lava.
    c.paint(0, 560, kWidth, lavaTop + 10, [&](float, float y, Color& out) {
        out = hex(0xffa050);
        return 0.25f * smoothstep(560, lavaTop + 10, y);
    });
}

bool writePicture(const std::filesystem::path& file, const Canvas& c) {
    const auto px = c.pixels();
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(file.c_str(), kWidth, kHeight, 3, px.data(), kWidth * 3)) {
        std::fprintf(stderr, "make_splash: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "data/sprites";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const std::function<void(Canvas&)> pictures[] = {drawCity, drawBadge, drawLavaCourse};
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        Canvas c;
        pictures[i](c);
        ok = writePicture(out / ("splash_" + std::to_string(i) + ".png"), c) && ok;
    }
    return ok ? 0 : 1;
}
