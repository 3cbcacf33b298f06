// Draws the game's UI art and writes it as PNG into data/sprites/ui:
//   frame_panel.png, frame_button.png, frame_bar.png   nine-slice frames, a
//       flat white face so an Image's colour shows exactly on them; each with its border in a
//       NAME.sprite.json beside it ({"border": [left, bottom, right, top]})
//   button_round.png          a round button face (jump, pause), white to tint
//   joystick_ring.png, joystick_knob.png   the on-screen stick
//   icon_*.png                96 x 96 icons: coloured ones (coin, gem, life,
//       star, lock, daily, video) and white ones with a dark rim, which read
//       on any button (pause, settings, sound on/off, music, home, restart,
//       next, back, play, skip, profile, shop, jump, close)
//
//   make_ui_art [OUT_DIR]   (default: data/sprites/ui)
//
// Shapes are signed distances (tools/art_sdf.hpp), so the same run writes
// the same bytes; the UiArtUpToDate test reruns it and compares.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "art_sdf.hpp"

namespace {

using namespace art;

constexpr float kPi = 3.14159265f;

struct P {
    float x, y;
};

// The exact signed distance to a simple polygon (any winding): the nearest
// edge's distance, negative inside by the crossing count. Outlines drawn at a
// distance from it keep round corners instead of the spikes of a max of
// half-planes.
float polygon(float x, float y, std::initializer_list<P> pts) {
    const P* v = pts.begin();
    const std::size_t n = pts.size();
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y, wx = x - v[i].x, wy = y - v[i].y;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

float tri(float x, float y, P a, P b, P c) { return polygon(x, y, {a, b, c}); }

// A five-pointed star of outer radius r, point up.
float starShape(float x, float y, float cx, float cy, float r) {
    P p[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5, k = i % 2 ? 0.46f * r : r;
        p[i] = {cx + k * std::cos(a), cy + k * std::sin(a)};
    }
    return polygon(x, y, {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]});
}

// A white shape with a soft dark rim: reads on a light and a dark button alike.
Rgba glyph(float d) {
    Rgba c{};
    c = layer(c, d - 4.5f, hex(0x0c1424, 0.55f));
    c = layer(c, d, hex(0xffffff));
    return c;
}

// A frame w x h with corner radius r: a flat white face (an Image's colour
// shows exactly on it), a thin rim, and a darker lip `lip` pixels deep below
// it, so a tinted frame stands off the screen.
Rgba frame(float x, float y, float w, float h, float r, float lip) {
    const float outer = roundRect(x, y, 1, 1, w - 1, h - 1, r);
    const float top = roundRect(x, y, 1, 1, w - 1, h - 1 - lip, r);
    Rgba c{};
    c = layer(c, outer, hex(0x7d8696));  // the lip, below
    c = layer(c, top, hex(0xc4cad4));    // rim
    c = layer(c, top + 3, hex(0xffffff));
    return c;
}

float ring(float x, float y, float cx, float cy, float r, float halfWidth) {
    return std::abs(circle(x, y, cx, cy, r)) - halfWidth;
}

// The part of a distance inside an angle range (radians, y down, 0 = right).
float arc(float x, float y, float cx, float cy, float r, float halfWidth, float from, float to) {
    const float a = std::atan2(y - cy, x - cx);
    float t = a - from;
    while (t < 0) t += 2 * kPi;
    const float span = to - from;
    if (t <= span) return ring(x, y, cx, cy, r, halfWidth);
    // Rounded ends: the distance to the nearer end point.
    const float ex0 = cx + r * std::cos(from), ey0 = cy + r * std::sin(from);
    const float ex1 = cx + r * std::cos(to), ey1 = cy + r * std::sin(to);
    return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - halfWidth;
}

float speaker(float x, float y) {
    return std::min(roundRect(x, y, 14, 36, 34, 60, 3), tri(x, y, {26, 48}, {52, 20}, {52, 76}));
}

float heart(float x, float y, float cx, float cy, float s) {
    const float l = circle(x, y, cx - s * 0.5f, cy - s * 0.2f, s * 0.55f);
    const float r = circle(x, y, cx + s * 0.5f, cy - s * 0.2f, s * 0.55f);
    const float v = tri(x, y, {cx - s * 1.02f, cy + s * 0.02f}, {cx + s * 1.02f, cy + s * 0.02f}, {cx, cy + s * 1.15f});
    return std::min({l, r, v});
}

bool writeBorder(const std::filesystem::path& png, int left, int bottom, int right, int top) {
    std::filesystem::path file = png;
    file.replace_extension(".sprite.json");
    std::ofstream out(file, std::ios::binary);
    out << "{\"border\": [" << left << ", " << bottom << ", " << right << ", " << top << "]}\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "data/sprites/ui";
    std::filesystem::create_directories(out);
    bool ok = true;
    auto put = [&](const char* name, int w, int h, const Shader& f) { ok = write(out / name, w, h, f) && ok; };

    // Frames: the border covers the rounded corner, the rim and the lip.
    put("frame_panel.png", 128, 128, [](float x, float y) { return frame(x, y, 128, 128, 34, 8); });
    ok = writeBorder(out / "frame_panel.png", 44, 48, 44, 44) && ok;
    put("frame_button.png", 128, 96, [](float x, float y) { return frame(x, y, 128, 96, 26, 8); });
    ok = writeBorder(out / "frame_button.png", 36, 40, 36, 36) && ok;
    put("frame_bar.png", 64, 32, [](float x, float y) {
        Rgba c{};
        const float d = roundRect(x, y, 1, 1, 63, 31, 14);
        c = layer(c, d, hex(0xc3cad6));
        c = layer(c, d + 2.5f, hex(0xffffff));
        return c;
    });
    ok = writeBorder(out / "frame_bar.png", 16, 15, 16, 15) && ok;

    put("button_round.png", 128, 128, [](float x, float y) {
        Rgba c{};
        c = layer(c, circle(x, y, 64, 66, 61), hex(0x8a93a3));  // the lip
        c = layer(c, circle(x, y, 64, 61, 60), hex(0xb4bcc9));
        c = layer(c, circle(x, y, 64, 61, 56), hex(0xffffff));
        return c;
    });
    put("joystick_ring.png", 256, 256, [](float x, float y) {
        Rgba c{};
        c = layer(c, circle(x, y, 128, 128, 124), hex(0xffffff, 0.2f));
        c = layer(c, ring(x, y, 128, 128, 119, 7), hex(0x0c1424, 0.45f));
        c = layer(c, ring(x, y, 128, 128, 119, 4), hex(0xffffff, 0.9f));
        // Four arrow tips just inside the ring: which way the stick leans.
        for (int i = 0; i < 4; ++i) {
            const float a = i * kPi / 2, ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
            const float tx = 128 + ux * 102, ty = 128 + uy * 102, bx = 128 + ux * 84, by = 128 + uy * 84;
            c = layer(c, tri(x, y, {tx, ty}, {bx + vx * 14, by + vy * 14}, {bx - vx * 14, by - vy * 14}),
                      hex(0xffffff, 0.7f));
        }
        return c;
    });
    put("joystick_knob.png", 128, 128, [](float x, float y) {
        Rgba c{};
        c = layer(c, circle(x, y, 64, 67, 60), hex(0x0c1424, 0.35f));  // its shadow
        c = layer(c, circle(x, y, 64, 62, 58), hex(0xb4bcc9));
        c = layer(c, circle(x, y, 64, 62, 53), lerp(hex(0xffffff), hex(0xd5dbe5), y / 128));
        c = layer(c, ring(x, y, 64, 62, 30, 2.5f), hex(0x9aa3b2, 0.8f));
        c = layer(c, std::max(circle(x, y, 64, 62, 46), y - 50.0f), hex(0xffffff, 0.5f));
        return c;
    });

    // Coloured icons.
    put("icon_coin.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, circle(x, y, 48, 50, 44), hex(0x9a5c00));
        c = layer(c, circle(x, y, 48, 47, 42), hex(0xc98200));
        c = layer(c, circle(x, y, 48, 47, 36), lerp(hex(0xffe066), hex(0xf0a800), y / 96));
        c = layer(c, ring(x, y, 48, 47, 29, 2), hex(0xc98200));
        c = layer(c, starShape(x, y, 48, 48, 20), hex(0xfff6c4));
        return c;
    });
    put("icon_gem.png", 96, 96, [](float x, float y) {
        Rgba c{};
        const float shape =
            std::min({tri(x, y, {26, 16}, {70, 16}, {48, 38}), tri(x, y, {26, 16}, {10, 38}, {48, 38}),
                      tri(x, y, {70, 16}, {86, 38}, {48, 38}), tri(x, y, {10, 38}, {86, 38}, {48, 86})});
        c = layer(c, shape - 3, hex(0x0b3b73));
        c = layer(c, tri(x, y, {10, 38}, {86, 38}, {48, 86}), hex(0x1f7ae0));
        c = layer(c, tri(x, y, {30, 38}, {66, 38}, {48, 86}), hex(0x3f9bff));
        c = layer(c, tri(x, y, {26, 16}, {10, 38}, {48, 38}), hex(0x5fb0ff));
        c = layer(c, tri(x, y, {70, 16}, {86, 38}, {48, 38}), hex(0x3f9bff));
        c = layer(c, tri(x, y, {26, 16}, {70, 16}, {48, 38}), hex(0x9fd4ff));
        return c;
    });
    put("icon_life.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, heart(x, y, 48, 40, 30) - 3, hex(0x7a0c1e));
        c = layer(c, heart(x, y, 48, 40, 30), lerp(hex(0xff5470), hex(0xd81b3c), y / 96));
        c = layer(c, circle(x, y, 33, 30, 7), hex(0xffffff, 0.6f));
        return c;
    });
    put("icon_star.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, starShape(x, y, 48, 52, 45), hex(0x9a6400));
        c = layer(c, starShape(x, y, 48, 52, 37), lerp(hex(0xffec80), hex(0xffb300), y / 96));
        return c;
    });
    put("icon_lock.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, std::max(ring(x, y, 48, 38, 20, 6), y - 44.0f), hex(0x2a3140));
        c = layer(c, std::max(ring(x, y, 48, 38, 20, 3.5f), y - 44.0f), hex(0xd7dce4));
        c = layer(c, roundRect(x, y, 14, 40, 82, 90, 11), hex(0x7a5200));
        c = layer(c, roundRect(x, y, 17, 43, 79, 87, 9), lerp(hex(0xffd54a), hex(0xf0a800), y / 96));
        c = layer(c, std::min(circle(x, y, 48, 61, 7), tri(x, y, {48, 58}, {42, 78}, {54, 78})), hex(0x6a4400));
        return c;
    });
    put("icon_daily.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, roundRect(x, y, 8, 14, 88, 90, 12), hex(0x2a3140));
        c = layer(c, roundRect(x, y, 11, 17, 85, 87, 10), hex(0xffffff));
        c = layer(c, std::max(roundRect(x, y, 11, 17, 85, 87, 10), y - 38.0f), hex(0xe53950));
        c = layer(c, std::min(roundRect(x, y, 26, 6, 34, 28, 4), roundRect(x, y, 62, 6, 70, 28, 4)), hex(0x2a3140));
        c = layer(c, starShape(x, y, 48, 63, 19), hex(0xffb300));
        return c;
    });
    put("icon_video.png", 96, 96, [](float x, float y) {
        Rgba c{};
        c = layer(c, roundRect(x, y, 4, 16, 92, 80, 16), hex(0x6b0f1a));
        c = layer(c, roundRect(x, y, 7, 19, 89, 77, 13), lerp(hex(0xff5a4a), hex(0xd7263d), y / 96));
        c = layer(c, tri(x, y, {38, 32}, {38, 64}, {66, 48}) - 1, hex(0xffffff));
        return c;
    });

    // White icons with a dark rim.
    put("icon_pause.png", 96, 96, [](float x, float y) {
        return glyph(std::min(roundRect(x, y, 24, 18, 41, 78, 5), roundRect(x, y, 55, 18, 72, 78, 5)));
    });
    put("icon_settings.png", 96, 96, [](float x, float y) {
        const float a = std::atan2(y - 48, x - 48);
        const float t = std::cos(a * 8);
        const float teeth = circle(x, y, 48, 48, t > 0.25f ? 38.0f : 30.0f);
        return glyph(std::max(std::min(teeth, circle(x, y, 48, 48, 31)), -circle(x, y, 48, 48, 12)));
    });
    put("icon_sound_on.png", 96, 96, [](float x, float y) {
        return glyph(std::min(
            {speaker(x, y), arc(x, y, 50, 48, 18, 3.5f, -0.8f, 0.8f), arc(x, y, 50, 48, 32, 3.5f, -0.8f, 0.8f)}));
    });
    put("icon_sound_off.png", 96, 96, [](float x, float y) {
        return glyph(std::min({speaker(x, y), segment(x, y, 62, 36, 84, 60, 4), segment(x, y, 84, 36, 62, 60, 4)}));
    });
    put("icon_music.png", 96, 96, [](float x, float y) {
        return glyph(
            std::min({circle(x, y, 30, 72, 11), circle(x, y, 68, 64, 11), roundRect(x, y, 36, 18, 42, 72, 2),
                      roundRect(x, y, 74, 12, 80, 64, 2), polygon(x, y, {{36, 18}, {80, 8}, {80, 22}, {36, 32}})}));
    });
    put("icon_home.png", 96, 96, [](float x, float y) {
        const float roof = tri(x, y, {48, 12}, {8, 48}, {88, 48});
        const float body = roundRect(x, y, 20, 44, 76, 84, 3);
        const float door = roundRect(x, y, 40, 58, 56, 86, 2);
        return glyph(std::max(std::min(roof, body), -door));
    });
    put("icon_restart.png", 96, 96, [](float x, float y) {
        const float a = arc(x, y, 48, 50, 28, 6, -kPi * 0.35f, kPi * 1.4f);
        const float head = tri(x, y, {62, 8}, {80, 34}, {50, 36});
        return glyph(std::min(a, head));
    });
    put("icon_next.png", 96, 96, [](float x, float y) {
        return glyph(std::min(segment(x, y, 34, 20, 62, 48, 7), segment(x, y, 62, 48, 34, 76, 7)));
    });
    put("icon_back.png", 96, 96, [](float x, float y) {
        return glyph(std::min(segment(x, y, 62, 20, 34, 48, 7), segment(x, y, 34, 48, 62, 76, 7)));
    });
    put("icon_play.png", 96, 96, [](float x, float y) { return glyph(tri(x, y, {30, 18}, {30, 78}, {80, 48}) + 1); });
    put("icon_skip.png", 96, 96, [](float x, float y) {
        return glyph(std::min({tri(x, y, {14, 22}, {14, 74}, {46, 48}) + 1, tri(x, y, {42, 22}, {42, 74}, {74, 48}) + 1,
                               roundRect(x, y, 72, 22, 82, 74, 3)}));
    });
    put("icon_profile.png", 96, 96, [](float x, float y) {
        return glyph(std::min(circle(x, y, 48, 32, 18), std::max(circle(x, y, 48, 92, 36), y - 86.0f)));
    });
    put("icon_shop.png", 96, 96, [](float x, float y) {
        const float handle = segment(x, y, 8, 20, 22, 20, 4.5f);
        const float basket = polygon(x, y, {{20, 28}, {86, 28}, {76, 62}, {30, 62}});
        const float rail = segment(x, y, 22, 20, 34, 70, 4.5f);
        const float bottom = segment(x, y, 34, 72, 78, 72, 4.5f);
        return glyph(std::min({handle, basket, rail, bottom, circle(x, y, 38, 84, 7), circle(x, y, 72, 84, 7)}));
    });
    put("icon_jump.png", 96, 96, [](float x, float y) {
        return glyph(std::min({segment(x, y, 22, 50, 48, 24, 7), segment(x, y, 48, 24, 74, 50, 7),
                               segment(x, y, 22, 76, 48, 50, 7), segment(x, y, 48, 50, 74, 76, 7)}));
    });
    put("icon_close.png", 96, 96, [](float x, float y) {
        return glyph(std::min(segment(x, y, 24, 24, 72, 72, 8), segment(x, y, 72, 24, 24, 72, 8)));
    });
    if (!ok) std::fprintf(stderr, "make_ui_art: some files could not be written to %s\n", out.string().c_str());
    return ok ? 0 : 1;
}
