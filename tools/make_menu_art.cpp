// Draws the main menu's UI art and writes it as PNG into data/sprites/menu:
//   panel.png, button.png     white rounded frames (the scene tints them), with
//                             a light edge and a soft shade at the bottom
//   coin.png, gift.png, lock.png, check.png, star_on.png, star_off.png,
//   profile.png, gear.png, play.png                          icons
//   avatar_0..5.png           round avatar pictures: faces on coloured discs
//   officer_blue.png, officer_red.png   the officer in either police colour
//   menu_bg.png               a night skyline behind the menu
//
//   make_menu_art [OUT_DIR]   (default: data/sprites/menu)
//
// Every shape is a signed distance sampled 4 × 4 times per pixel, with no
// randomness, so the files come out the same byte for byte on every run.

#include "art_sdf.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace art;

// The frames are white with grey shading, so a tint gives them any colour.
Rgba frame(float x, float y, int w, int h, float radius) {
    // The edge sits 2 pixels inside the picture, which leaves room for its smoothed border. The
    // distance is negative inside the shape, so adding to it later shrinks the shape evenly.
    const float d = roundRect(x, y, 2, 2, w - 2.0f, h - 2.0f, radius);
    Rgba c{};
    c = layer(c, d, hex(0xb8c0cc));                                                      // rim
    const float t = y / h;
    // Adding 6 pulls the face in by 6 pixels and leaves that much rim showing. The face darkens
    // from white at the top to light grey at the bottom.
    c = layer(c, d + 6, lerp(hex(0xffffff), hex(0xd9dee6), t));                        // face
    c = layer(c, roundRect(x, y, 14, 10, w - 14.0f, h * 0.42f, radius * 0.7f) + 2, hex(0xffffff, 0.35f));  // shine
    return c;
}

// Nested discs, each painted over the last, with every radius a fraction of `r`, so the coin
// scales as a whole.
Rgba coin(float x, float y, float cx, float cy, float r) {
    Rgba c{};
    c = layer(c, circle(x, y, cx, cy, r), hex(0xb07000));
    // The gradient runs over the full coin height: with cy 48 and r 44, y = 4 gives 0, y = 48
    // gives 0.5 and y = 92 gives 1. Samples outside the coin are computed too, hence the clamp.
    c = layer(c, circle(x, y, cx, cy, r * 0.86f), lerp(hex(0xffe066), hex(0xf0a800), clamp01((y - cy + r) / (2 * r))));
    c = layer(c, circle(x, y, cx, cy, r * 0.62f), hex(0xe39a00));
    c = layer(c, star(x, y, cx, cy, r * 0.5f), hex(0xfff3b0));
    return c;
}

// The table in main fills this by position, so the field order must match its rows.
struct Look {
    uint32_t bg, skin, hair, shirt;
};

// All coordinates assume a 160 × 160 picture. The figure is built in a layer of its own, so it can
// be clipped without cutting the white ring beneath.
Rgba avatar(float x, float y, const Look& k) {
    const float S = 160;
    Rgba c{};
    c = layer(c, circle(x, y, S / 2, S / 2, S / 2 - 2), hex(0xffffff));
    c = layer(c, circle(x, y, S / 2, S / 2, S / 2 - 8), hex(k.bg));
    // Shoulders, neck, head, hair, eyes, smile; clipped to the disc.
    Rgba inner{};
    // The shoulders run on to y = 190, past the picture's bottom, so their lower corners never
    // show.
    inner = layer(inner, roundRect(x, y, 30, 118, 130, 190, 36), hex(k.shirt));
    inner = layer(inner, roundRect(x, y, 68, 92, 92, 124, 8), hex(k.skin));
    inner = layer(inner, circle(x, y, 80, 72, 34), hex(k.skin));
    // Taking the larger of two distances keeps only the overlap: the part of a slightly bigger,
    // higher disc that lies above y = 62, which forms a cap of hair.
    inner = layer(inner, std::max(circle(x, y, 80, 66, 36), y - 62.0f), hex(k.hair));
    inner = layer(inner, circle(x, y, 68, 74, 4), hex(0x222222));
    inner = layer(inner, circle(x, y, 92, 74, 4), hex(0x222222));
    // The absolute value turns the circle's outline into a band 5 pixels thick; the second term
    // keeps the half below y = 84, which makes the smile.
    inner = layer(inner, std::max(std::abs(circle(x, y, 80, 84, 12)) - 2.5f, 84.0f - y), hex(0x7a2a2a));
    inner.a *= fill(circle(x, y, S / 2, S / 2, S / 2 - 8));
    return over(inner, c);
}

// Laid out for 200 × 260 pixels. Paint order does the joining: the body hides the leg tops, the
// hands cover the sleeve ends and the brim covers the cap's lower edge.
Rgba officer(float x, float y, uint32_t uniform, uint32_t accent, uint32_t skin, uint32_t bg) {
    const float W = 200, H = 260;
    Rgba c{};
    c = layer(c, roundRect(x, y, 0, 0, W, H, 24), lerp(hex(bg), hex(0x0b1530), y / H));
    c = layer(c, circle(x, y, W / 2, 130, 80), hex(0xffffff, 0.08f));
    // Legs, body, belt, arms, head, cap, badge.
    c = layer(c, roundRect(x, y, 64, 170, 96, 250, 10), hex(0x1d2433));
    c = layer(c, roundRect(x, y, 104, 170, 136, 250, 10), hex(0x1d2433));
    c = layer(c, roundRect(x, y, 56, 96, 144, 182, 20), hex(uniform));
    c = layer(c, roundRect(x, y, 56, 164, 144, 176, 4), hex(0x111111));
    c = layer(c, segment(x, y, 60, 106, 40, 168, 12), hex(uniform));
    c = layer(c, segment(x, y, 140, 106, 160, 168, 12), hex(uniform));
    c = layer(c, circle(x, y, 40, 172, 10), hex(skin));
    c = layer(c, circle(x, y, 160, 172, 10), hex(skin));
    c = layer(c, circle(x, y, 100, 70, 28), hex(skin));
    c = layer(c, roundRect(x, y, 68, 36, 132, 58, 8), hex(uniform));
    c = layer(c, roundRect(x, y, 62, 52, 138, 62, 5), hex(0x111111));
    c = layer(c, star(x, y, 100, 46, 8), hex(accent));
    c = layer(c, star(x, y, 122, 120, 10), hex(accent));
    c = layer(c, circle(x, y, 90, 72, 3), hex(0x222222));
    c = layer(c, circle(x, y, 110, 72, 3), hex(0x222222));
    c.a *= fill(roundRect(x, y, 0, 0, W, H, 24));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "data/sprites/menu";
    std::filesystem::create_directories(out);
    bool ok = true;
    // The write comes before `&& ok`, so one failed file neither stops the others nor is
    // forgotten. The size given here must match the one the shader draws for.
    auto put = [&](const char* name, int w, int h, const Shader& f) { ok = write(out / name, w, h, f) && ok; };

    put("panel.png", 256, 256, [](float x, float y) { return frame(x, y, 256, 256, 40); });
    put("button.png", 256, 96, [](float x, float y) { return frame(x, y, 256, 96, 40); });
    put("coin.png", 96, 96, [](float x, float y) { return coin(x, y, 48, 48, 44); });
    put("gift.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, roundRect(x, y, 12, 40, 84, 90, 8), hex(0xe0364c));
        c = layer(c, roundRect(x, y, 8, 28, 88, 46, 6), hex(0xff5a6e));
        // The ribbon goes on after box and lid so that it crosses both.
        c = layer(c, roundRect(x, y, 42, 28, 54, 90, 2), hex(0xffd54a));
        // The smaller of two distances joins the shapes, so both loops of the bow are one layer.
        c = layer(c, std::min(circle(x, y, 36, 20, 11), circle(x, y, 60, 20, 11)) + 0, hex(0xffd54a));
        c = layer(c, std::min(circle(x, y, 36, 20, 5), circle(x, y, 60, 20, 5)), hex(0xe0364c));
        return c;
    });
    put("lock.png", 96, 96, [](float x, float y) {
        Rgba c{};
        // A ring from radius 16 to 28, cut off below y = 44. The body starts at y = 40 and is
        // painted next, hiding the cut ends.
        c = layer(c, std::max(std::abs(circle(x, y, 48, 40, 22)) - 6, y - 44.0f), hex(0xc7ccd6));
        c = layer(c, roundRect(x, y, 16, 40, 80, 90, 10), hex(0xffc933));
        c = layer(c, roundRect(x, y, 16, 40, 80, 52, 6), hex(0xffe08a));
        c = layer(c, std::min(circle(x, y, 48, 62, 7), roundRect(x, y, 45, 62, 51, 78, 2)), hex(0x7a5200));
        return c;
    });
    put("check.png", 64, 64, [](float x, float y) {
        Rgba c{};
        c = layer(c, circle(x, y, 32, 32, 30), hex(0x2fbf4f));
        // The two strokes share the point (28, 44), so the tick has no gap at its corner.
        c = layer(c, std::min(segment(x, y, 17, 33, 28, 44, 5), segment(x, y, 28, 44, 47, 22, 5)), hex(0xffffff));
        return c;
    });
    put("star_on.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, star(x, y, 48, 52, 44), hex(0xc98a00));
        c = layer(c, star(x, y, 48, 52, 36), lerp(hex(0xffe766), hex(0xffb300), y / 96));
        return c;
    });
    // Same centre and radii as star_on.png, so swapping the pictures does not move the star.
    put("star_off.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, star(x, y, 48, 52, 44), hex(0x7d8796));
        c = layer(c, star(x, y, 48, 52, 36), hex(0xc9d0da));
        return c;
    });
    put("profile.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, circle(x, y, 48, 34, 18), hex(0xffffff));
        // A disc cut flat at y = 86 gives the shoulders. Its top is at y = 56, 4 pixels below the
        // head.
        c = layer(c, std::max(circle(x, y, 48, 92, 36), y - 86.0f), hex(0xffffff));
        return c;
    });
    put("gear.png", 96, 96, [](float x, float y) {
        Rgba c{};
        const float a = std::atan2(y - 48, x - 48);
        // The cosine peaks eight times per turn, giving eight teeth that reach radius 40, with
        // gaps at 32.
        const float teeth = std::cos(a * 8) > 0.2f ? 40.0f : 32.0f;
        c = layer(c, circle(x, y, 48, 48, teeth), hex(0xffffff));
        // Scaling alpha makes a real hole that shows what lies behind, where painting a disc would
        // not.
        c.a *= 1 - fill(circle(x, y, 48, 48, 13));
        return c;
    });
    put("play.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, triangle(x, y, 30, 18, 30, 78, 80, 48) + 2, hex(0xffffff));
        return c;
    });

    // The row index becomes the number in the file name, so reordering rows changes which face
    // each avatar file holds.
    const Look looks[6] = {{0x4fa3ff, 0xf2c7a0, 0x3a2a1e, 0x1f4fa8}, {0xff8a5c, 0xd9a27a, 0x121212, 0x2f7d32},
                           {0xb07cff, 0xffd8b8, 0xe0b040, 0xc2185b}, {0x46c9a0, 0x8d5a3b, 0x111111, 0xf5a623},
                           {0xffcf4a, 0xf0c4a0, 0xb5471d, 0x37474f}, {0xff6fa8, 0xc98b63, 0x5b3a29, 0x6a1b9a}};
    for (int i = 0; i < 6; ++i)
        put(("avatar_" + std::to_string(i) + ".png").c_str(), 160, 160,
            [&, i](float x, float y) { return avatar(x, y, looks[i]); });

    // The police-colour choice: the same officer in the blue and the red uniform.
    put("officer_blue.png", 200, 260, [](float x, float y) { return officer(x, y, 0x1f3f8f, 0xffd54a, 0xf2c7a0, 0x2a6bd6); });
    // Only the uniform and background colours differ from the blue officer.
    put("officer_red.png", 200, 260, [](float x, float y) { return officer(x, y, 0x9e1b24, 0xffd54a, 0xf2c7a0, 0xd84355); });

    put("menu_bg.png", 270, 480, [](float x, float y) {
        Rgba c = lerp(hex(0x0d1b4a), hex(0x2a5bd7), clamp01(y / 480));
        // A skyline of blocks with lit windows, two rows deep.
        for (int row = 0; row < 2; ++row) {
            const float base = row == 0 ? 330 : 380;
            const Rgba body = row == 0 ? hex(0x1a2b66) : hex(0x0f1838);
            for (int i = 0; i < 9; ++i) {
                const float x0 = i * 32.0f - 8 + row * 14, x1 = x0 + 26;
                // The remainder gives uneven but repeatable heights. Far block 0 starts at y = 290
                // and block 3 at 330 - 40 - 21 = 269, so it is taller.
                const float top = base - 40 - static_cast<float>((i * 37 + row * 53) % 90);
                // Blocks have no lower limit and reach the picture's bottom. The near row is
                // tested second, so it overwrites the far row and its windows.
                if (x >= x0 && x < x1 && y >= top) {
                    c = body;
                    // Windows repeat every 8 × 12 pixels, and the last test leaves some dark. In
                    // near block 0 (left 6, top 287), the point (13, 308) gives 1 + 25 + 0 = 26
                    // and is lit; (13, 320) gives 27, a multiple of three, and stays dark.
                    const bool window = std::fmod(x - x0, 8) > 3 && std::fmod(y - top, 12) > 6 && ((int(x) / 8 + int(y) / 12 + i) % 3 != 0);
                    if (window && y < 470) c = row == 0 ? hex(0x5d7fe0) : hex(0xffd56a);
                }
            }
        }
        // Police light glow along the bottom.
        const float glowR = std::exp(-std::pow((x - 60) / 70, 2.0f) - std::pow((y - 470) / 60, 2.0f));
        // Mirrors the red glow about the middle, x = 135. Each fades to about 37% at 70 pixels
        // sideways or 60 pixels up from its centre.
        const float glowB = std::exp(-std::pow((x - 210) / 70, 2.0f) - std::pow((y - 470) / 60, 2.0f));
        // Light is added to one channel only, so the skyline stays visible through it; the clamp
        // stops bright spots from exceeding 1.
        c.r = clamp01(c.r + 0.6f * glowR);
        c.b = clamp01(c.b + 0.6f * glowB);
        c.a = 1;
        return c;
    });
    return ok ? 0 : 1;
}
