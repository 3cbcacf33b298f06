#pragma once
// The drawing kit of the art tools (make_menu_art, make_ui_art): shapes as
// signed distances in pixels (negative inside, y down as in the picture),
// layered with straight-alpha "over", sampled 4 x 4 times a pixel and written
// as PNG by stb. No randomness and no clock, so a tool writes the same bytes
// on every run.

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// "Over" compositing of straight-alpha colours.
inline Rgba over(Rgba top, Rgba under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

inline Rgba lerp(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distances (negative inside), in pixels.
inline float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
inline float roundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}
// A triangle by its three corners (any winding).
inline float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto edge = [&](float x0, float y0, float x1, float y1) {
        const float ex = x1 - x0, ey = y1 - y0, len = std::hypot(ex, ey);
        return ((x - x0) * ey - (y - y0) * ex) / len;
    };
    const float d0 = edge(ax, ay, bx, by), d1 = edge(bx, by, cx, cy), d2 = edge(cx, cy, ax, ay);
    const bool cw = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) < 0;
    return cw ? std::max({-d0, -d1, -d2}) : std::max({d0, d1, d2});
}
// A five-pointed star.
inline float star(float x, float y, float cx, float cy, float r) {
    const float k = 3.14159265f / 5;
    float best = 1e9f;
    for (int i = 0; i < 5; ++i) {
        const float a0 = -3.14159265f / 2 + 2 * k * i, a1 = a0 + k, a2 = a0 - k;
        const float ox = cx + r * std::cos(a0), oy = cy + r * std::sin(a0);
        const float ix1 = cx + 0.45f * r * std::cos(a1), iy1 = cy + 0.45f * r * std::sin(a1);
        const float ix2 = cx + 0.45f * r * std::cos(a2), iy2 = cy + 0.45f * r * std::sin(a2);
        best = std::min(best, triangle(x, y, ox, oy, ix1, iy1, ix2, iy2));
    }
    return std::min(best, circle(x, y, cx, cy, 0.45f * r * 0.81f));
}

// Coverage of a distance at one sample, over a pixel-wide edge.
inline float fill(float d) { return clamp01(0.5f - d); }

using Shader = std::function<Rgba(float x, float y)>;

inline bool write(const std::filesystem::path& file, int w, int h, const Shader& f) {
    constexpr int s = 4;
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < s; ++sy)
                for (int sx = 0; sx < s; ++sx) {
                    const Rgba c = f(x + (sx + 0.5f) / s, y + (sy + 0.5f) / s);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const float n = s * s;
            p[3] = static_cast<unsigned char>(std::lround(clamp01(a / n) * 255));
            if (a > 0) {
                p[0] = static_cast<unsigned char>(std::lround(clamp01(r / a) * 255));
                p[1] = static_cast<unsigned char>(std::lround(clamp01(g / a) * 255));
                p[2] = static_cast<unsigned char>(std::lround(clamp01(b / a) * 255));
            }
        }
    if (!stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4)) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

// A layer: colour c where distance d is inside.
inline Rgba layer(Rgba under, float d, Rgba c) {
    c.a *= fill(d);
    return over(c, under);
}

}  // namespace art
