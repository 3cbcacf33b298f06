// The UI's art as the window draws it, by content: a nine-sliced frame keeps
// its corners at any size, an outlined label stays readable over a light
// picture, the floating joystick's ring and knob are drawn under the thumb.
// Each screen is a 400 x 300 canvas on a 400 x 300 target, one canvas unit a
// pixel, so the checks can speak in pixels.

#include <stb_image_write.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/character/floating_joystick.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"
#include "png.hpp"
#include "render/front_end.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using render_test::Png;

class UiArt : public ::testing::Test {
protected:
    test_support::TempDir tmp;
    engine::World world;
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        world.makeCurrent();
        world.logger().setStderr(false);
        engine::DeviceProfile p = engine::DeviceProfile::defaults();
        p.screen = {400, 300};
        p.safe_area = {0, 0, 400, 300};
        world.device().setProfile(p);
        canvas = world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>()->referenceResolution = {400, 300};
        canvas->addComponent<engine::RectTransform>();
    }
    // A child box: anchored at the parent's bottom left, `at` its centre.
    engine::GameObject* box(const char* name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size) {
        engine::GameObject* o = world.createObject(name, parent);
        auto* r = o->addComponent<engine::RectTransform>();
        r->setAnchorMin({0, 0});
        r->setAnchorMax({0, 0});
        r->setAnchoredPosition(at);
        r->setSizeDelta(size);
        return o;
    }
    engine::Image* image(engine::GameObject* o, engine::Color c) {
        auto* i = o->addComponent<engine::Image>();
        i->color = c;
        return i;
    }
    std::unique_ptr<render::FrontEnd> open() {
        render::FrontEndOptions o;
        o.visible = false;
        o.dataRoot = tmp.path();
        auto fe = render::FrontEnd::open(world, o);
        EXPECT_TRUE(fe) << fe.error().message;
        return fe ? std::move(fe.value()) : nullptr;
    }
    Png shot(render::FrontEnd& fe, const std::string& name) {
        const fs::path file = fs::path(PARKOUR_SCREENSHOTS) / name;
        fe.screenshot(file);
        EXPECT_TRUE(fe.finish());
        return Png(file);
    }
};

// A 32 x 32 picture with an 8-pixel border: red, green, blue and yellow
// corners, grey edges, a white centre.
void writeFramePicture(const fs::path& file) {
    std::vector<unsigned char> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool left = x < 8, right = x >= 24, top = y < 8, bottom = y >= 24;
            unsigned char c[4] = {255, 255, 255, 255};
            if ((left || right) && (top || bottom)) {
                const unsigned char corners[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
                const auto& k = corners[(bottom ? 2 : 0) + (right ? 1 : 0)];
                c[0] = k[0], c[1] = k[1], c[2] = k[2];
            } else if (left || right || top || bottom) {
                c[0] = c[1] = c[2] = 128;
            }
            std::copy(c, c + 4, &px[(y * 32 + x) * 4]);
        }
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 32, 32, 4, px.data(), 32 * 4));
}

TEST_F(UiArt, ANineSlicedFrameKeepsItsCornersAtEverySize) {
    writeFramePicture(tmp / "sprites" / "frame.png");
    test_support::writeFile(tmp / "sprites" / "frame.sprite.json", R"({"border": [8, 8, 8, 8]})");
    engine::SceneAssets assets;
    assets.setDataRoot(tmp.path());
    auto sprite = assets.sprite("sprites/frame.png");
    ASSERT_TRUE(sprite) << sprite.error().message;
    EXPECT_EQ(sprite.value()->border.left, 8);

    // The same frame small and large, and once drawn whole for contrast.
    struct Drawn {
        glm::vec2 at, size;
        engine::Image::Type type;
    } drawn[] = {{{60, 230}, {80, 60}, engine::Image::Type::Sliced},
                 {{250, 180}, {260, 200}, engine::Image::Type::Sliced},
                 {{60, 60}, {96, 96}, engine::Image::Type::Simple}};
    for (const auto& d : drawn) {
        auto* img = image(box("Frame", canvas, d.at, d.size), engine::Color::white());
        img->sprite = sprite.value();
        img->type = d.type;
    }
    auto fe = open();
    ASSERT_TRUE(fe);
    const Png png = shot(*fe, "ui_nine_slice.png");
    const auto red = render_test::near(1, 0, 0, 40), yellow = render_test::near(1, 1, 0, 40);
    const auto grey = render_test::near(0.5f, 0.5f, 0.5f, 30);
    // Image rows from the top: a frame centred at (x, y) spans y - h/2 .. y + h/2 upwards.
    auto region = [&](const Drawn& d) {
        return std::array<int, 4>{int(d.at.x - d.size.x / 2), int(300 - d.at.y - d.size.y / 2),
                                  int(d.at.x + d.size.x / 2), int(300 - d.at.y + d.size.y / 2)};
    };
    for (int i = 0; i < 2; ++i) {
        const auto r = region(drawn[i]);
        // The top-left corner is red, 8 x 8 pixels, at both sizes; the edge
        // beside it is grey, however long the frame is.
        EXPECT_NEAR(png.count(r[0], r[1], r[0] + 16, r[1] + 16, red), 64, 12) << "frame " << i;
        EXPECT_NEAR(png.count(r[2] - 16, r[3] - 16, r[2], r[3], yellow), 64, 12) << "frame " << i;
        EXPECT_GT(png.count(r[0] + 12, r[1], r[2] - 12, r[1] + 8, grey), (r[2] - r[0] - 24) * 8 * 8 / 10)
            << "frame " << i;
    }
    // Drawn whole, the corner stretches with the picture (96 / 32: 24 x 24).
    const auto r = region(drawn[2]);
    EXPECT_GT(png.count(r[0], r[1], r[0] + 30, r[1] + 30, red), 400);
}

// A progress bar of a framed sprite, half filled: the frame is drawn sliced
// over the filled half, so its right end (the yellow corner) sits where the
// fill stops instead of being cut off at the bar's end.
TEST_F(UiArt, AFilledBarOfAFramedSpriteKeepsItsEndsAtTheFill) {
    writeFramePicture(tmp / "sprites" / "frame.png");
    test_support::writeFile(tmp / "sprites" / "frame.sprite.json", R"({"border": [8, 8, 8, 8]})");
    engine::SceneAssets assets;
    assets.setDataRoot(tmp.path());
    auto* bar = image(box("Bar", canvas, {200, 150}, {300, 40}), engine::Color::white());
    bar->sprite = assets.sprite("sprites/frame.png").value();
    bar->type = engine::Image::Type::Filled;
    bar->setFillAmount(0.5f);
    auto fe = open();
    ASSERT_TRUE(fe);
    const Png png = shot(*fe, "ui_filled_bar.png");
    const auto yellow = render_test::near(1, 1, 0, 40), red = render_test::near(1, 0, 0, 40);
    // The bar spans x 50..350 and rows 130..170; half filled ends at x 200.
    EXPECT_NEAR(png.count(50, 130, 66, 146, red), 64, 12);
    EXPECT_NEAR(png.count(184, 154, 204, 174, yellow), 64, 12);
    EXPECT_EQ(png.count(204, 120, 360, 180, [](const unsigned char* p) { return p[0] > 100; }), 0)
        << "nothing past the fill";
}

TEST_F(UiArt, BrokenSpriteDataIsRefusedNamingTheFile) {
    writeFramePicture(tmp / "sprites" / "frame.png");
    const struct {
        const char* data;
        const char* says;
    } cases[] = {
        {R"({"border": [8, 8, 8)", "frame.sprite.json"},
        {R"({"border": [20, 0, 20, 0]})", "wider or taller than the 32x32 picture"},
        {R"({"border": [8, -1, 8, 8]})", "entry 1 must be a whole number"},
        {R"({"borders": [8, 8, 8, 8]})", "unknown key \"borders\""},
        {R"([8, 8, 8, 8])", "must be an object"},
    };
    for (const auto& c : cases) {
        test_support::writeFile(tmp / "sprites" / "frame.sprite.json", c.data);
        engine::SceneAssets assets;
        assets.setDataRoot(tmp.path());
        auto sprite = assets.sprite("sprites/frame.png");
        ASSERT_FALSE(sprite) << c.data;
        EXPECT_NE(sprite.error().message.find(c.says), std::string::npos) << sprite.error().message;
        EXPECT_NE(sprite.error().message.find("frame.sprite.json"), std::string::npos) << sprite.error().message;
    }
}

TEST_F(UiArt, AnOutlinedLabelHasDarkPixelsAroundLightGlyphsOverALightPicture) {
    image(box("Sky", canvas, {200, 150}, {400, 300}), {0.85f, 0.9f, 0.95f, 1});
    auto label = [&](const char* name, glm::vec2 at, float outline) {
        auto* t = box(name, canvas, at, {360, 100})->addComponent<engine::Text>();
        t->text = "GO 75%";
        t->fontSize = 60;
        t->color = engine::Color::white();
        t->alignment = engine::Text::Alignment::MiddleCenter;
        t->outlineWidth = outline;
        t->shadowOffset = outline > 0 ? glm::vec2(2, -3) : glm::vec2(0);
        return t;
    };
    label("Outlined", {200, 220}, 3);
    label("Plain", {200, 80}, 0);
    auto fe = open();
    ASSERT_TRUE(fe);
    const Png png = shot(*fe, "ui_outlined_label.png");
    auto dark = [](const unsigned char* p) { return p[0] < 90 && p[1] < 90 && p[2] < 90; };
    auto white = [](const unsigned char* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; };
    // Top half: white letters inside a dark ring; bottom half: white letters, nothing dark.
    EXPECT_GT(png.count(20, 30, 380, 130, white), 400);
    EXPECT_GT(png.count(20, 30, 380, 130, dark), 400);
    EXPECT_GT(png.count(20, 170, 380, 270, white), 400);
    EXPECT_EQ(png.count(20, 170, 380, 270, dark), 0);
    // Every dark pixel of the outline lies next to the letters, not in a box around the label.
    EXPECT_EQ(png.count(0, 0, 400, 20, dark) + png.count(0, 140, 400, 160, dark), 0);
}

TEST_F(UiArt, ABoldLabelIsDrawnInTheBoldFace) {
    auto label = [&](const char* name, glm::vec2 at, engine::Text::FontStyle style, const char* text) {
        auto* t = box(name, canvas, at, {380, 80})->addComponent<engine::Text>();
        t->text = text;
        t->fontSize = 48;
        t->color = engine::Color::white();
        t->fontStyle = style;
        t->alignment = engine::Text::Alignment::MiddleLeft;
    };
    label("Regular", {200, 250}, engine::Text::FontStyle::Normal, "LEVEL 12");
    label("Bold", {200, 150}, engine::Text::FontStyle::Bold, "LEVEL 12");
    label("Tagged", {200, 50}, engine::Text::FontStyle::Normal, "<b>LEVEL 12</b>");
    auto fe = open();
    ASSERT_TRUE(fe);
    const Png png = shot(*fe, "ui_bold_label.png");
    auto ink = [&](int top) {
        return png.count(0, top, 400, top + 80, [](const unsigned char* p) { return p[0] > 128; });
    };
    const int regular = ink(10), bold = ink(110), tagged = ink(210);
    EXPECT_GT(bold, regular * 5 / 4) << "bold strokes are thicker";
    EXPECT_NEAR(tagged, bold, bold / 20) << "a <b> run draws as a bold text";
}

TEST_F(UiArt, TheJoystickIsDrawnWhereTheThumbHoldsIt) {
    // The stick's area is the left half; its ring rests at (80, 80), the knob at the ring's centre.
    engine::GameObject* area = box("Joystick", canvas, {100, 150}, {200, 300});
    auto* ring = box("Ring", area, {80, 80}, {100, 100});
    image(ring, {1, 0, 0, 1})->raycastTarget = false;
    auto* knob = world.createObject("Knob", ring);
    auto* kr = knob->addComponent<engine::RectTransform>();
    kr->setSizeDelta({30, 30});  // anchored at the ring's centre
    image(knob, {0, 0, 1, 1})->raycastTarget = false;
    auto* stick = area->addComponent<engine::FloatingJoystick>();
    stick->background = ring->getComponent<engine::RectTransform>();
    stick->handle = kr;

    auto fe = open();
    ASSERT_TRUE(fe);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
    auto mouse = [&](Uint32 type, glm::vec2 p) {  // p in target pixels, y up
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(std::lround(p.x * ww / 400.0)),
                  y = static_cast<int>(std::lround((300 - p.y) * wh / 300.0));
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
        fe->pumpEvents();
    };
    // Centre of the pixels that `want` accepts, in target pixels (y up).
    auto centre = [](const Png& png, auto want) {
        glm::dvec2 sum(0);
        int n = 0;
        for (int y = 0; y < png.h; ++y)
            for (int x = 0; x < png.w; ++x)
                if (want(png.at(x, y))) sum += glm::dvec2(x + 0.5, png.h - y - 0.5), ++n;
        return n ? glm::vec2(sum / double(n)) : glm::vec2(-1000);
    };
    const auto red = render_test::near(1, 0, 0, 30), blue = render_test::near(0, 0, 1, 30);

    // The thumb lands at (150, 170) and drags 30 px right and 60 px up: past
    // the ring's 50 px radius, so the knob stops at the ring's edge.
    mouse(SDL_MOUSEBUTTONDOWN, {150, 170});
    mouse(SDL_MOUSEMOTION, {165, 200});
    mouse(SDL_MOUSEMOTION, {180, 230});
    const Png held = shot(*fe, "ui_joystick_held.png");
    const glm::vec2 pull = glm::normalize(glm::vec2(30, 60));
    EXPECT_LT(glm::distance(centre(held, red), glm::vec2(150, 170)), 6.0f) << "the ring comes to the thumb";
    EXPECT_LT(glm::distance(centre(held, blue), glm::vec2(150, 170) + pull * 50.0f), 3.0f) << "the knob at the edge";
    EXPECT_NEAR(stick->direction().x, pull.x, 0.02f);
    EXPECT_NEAR(stick->direction().y, pull.y, 0.02f);

    // Back inside the ring the knob sits under the thumb.
    mouse(SDL_MOUSEMOTION, {160, 150});
    const Png inside = shot(*fe, "ui_joystick_inside.png");
    EXPECT_LT(glm::distance(centre(inside, blue), glm::vec2(160, 150)), 3.0f);

    // Let go: ring and knob back where the scene put them, the stick centred.
    mouse(SDL_MOUSEBUTTONUP, {160, 150});
    const Png released = shot(*fe, "ui_joystick_released.png");
    EXPECT_LT(glm::distance(centre(released, blue), glm::vec2(80, 80)), 3.0f);
    EXPECT_EQ(stick->direction(), glm::vec2(0));
}

}  // namespace
