// Frames drawn off screen (SDL's offscreen driver, Mesa's llvmpipe): the
// shipped splash and main menu show their pictures, buttons and texts, broken
// assets draw placeholders, and screenshot names that would overwrite
// something are refused. Screens are checked by what they show, not pixel by
// pixel; the PNGs stay in the build's screenshots folder.

#include "render/front_end.hpp"

#include <filesystem>
#include <sstream>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "engine/world/world.hpp"
#include "png.hpp"
#include "render/screen_keyboard.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

using render_test::nearWhite;
using render_test::Png;

bool magenta(const unsigned char* p) { return p[0] > 240 && p[1] < 20 && p[2] > 240; }

parkour::app::RunOutcome runSteps(const std::string& steps, const fs::path& scenarioFile, const fs::path& shots,
                                  const fs::path& dataDir, const std::string& screen = "[540, 960]",
                                  const std::string& prefs = "{}") {
    test_support::writeFile(scenarioFile, R"({"device": {"screen": )" + screen + R"(}, "prefs": )" + prefs +
                                              R"(, "steps": )" + steps + "}");
    parkour::app::RunOptions o;
    o.scenario = scenarioFile;
    o.screenshots = shots;
    o.dataDir = dataDir;
    o.logToStderr = false;
    o.renderScale = 1.0f;  // the shadow counts below are of pixels at full resolution
    std::ostringstream out, err;
    return parkour::app::runScenario(o, out, err);
}

TEST(ShippedScreens, SplashAndMainMenuShowTheirContent) {
    test_support::TempDir tmp;
    const fs::path shots = PARKOUR_SCREENSHOTS;
    auto r = runSteps(R"([{"run": 0.5}, {"screenshot": "splash.png"},
                          {"run_until": {"scene": "MainMenu"}, "timeout": 20}, {"run": 0.1},
                          {"screenshot": "main_menu.png"}])",
                      tmp / "screens.json", shots, tmp / "data");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    // 540×960: half the 1080×1920 reference, so canvas units are half pixels.
    Png splash(shots / "splash.png");
    ASSERT_EQ(splash.w, 540);
    ASSERT_EQ(splash.h, 960);
    // The picture fills the screen (not one flat colour), and nothing is a placeholder.
    const unsigned char* corner = splash.at(5, 5);
    EXPECT_GT(splash.count(0, 0, 540, 960, [&](const unsigned char* p) { return std::abs(p[2] - corner[2]) > 40; }),
              10000);
    EXPECT_EQ(splash.count(0, 0, 540, 960, magenta), 0);
    // "Loading..." in white, 80 px above the bottom.
    EXPECT_GT(splash.count(70, 860, 470, 900, nearWhite), 60);

    // A first launch opens the menu on the avatar panel: its gold title, the
    // green save button, the avatar pictures between (the panels themselves:
    // main_menu_screens_test.cpp).
    Png menu(shots / "main_menu.png");
    ASSERT_EQ(menu.w, 540);
    EXPECT_GT(menu.count(80, 255, 460, 295, render_test::near(1.0f, 0.84f, 0.25f, 40)), 300);
    EXPECT_GT(menu.count(160, 755, 380, 805, render_test::near(0.2f, 0.74f, 0.32f, 30)), 3000);
    EXPECT_EQ(menu.count(0, 0, 540, 960, magenta), 0);
}

bool sky(const unsigned char* p) {  // the camera's default background
    return std::abs(p[0] - 115) < 6 && std::abs(p[1] - 158) < 6 && std::abs(p[2] - 217) < 6;
}

TEST(ShippedScreens, WaypointTestShowsTheGroundTheAgentsAndTheirShadows) {
    test_support::TempDir tmp;
    const fs::path shots = PARKOUR_SCREENSHOTS;
    auto r = runSteps(R"([{"load": "WaypointTest"}, {"run_until": {"scene": "WaypointTest"}, "timeout": 5}, {"run": 4},
                          {"screenshot": "waypoint_test.png"}])",
                      tmp / "level.json", shots, tmp / "data", "[1280, 720]", R"({"AreShadowsOn": 1})");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    Png shot(shots / "waypoint_test.png");
    ASSERT_EQ(shot.w, 1280);
    ASSERT_EQ(shot.h, 720);
    const int all = 1280 * 100;
    // Sky across the top, ground across the bottom.
    EXPECT_GT(shot.count(0, 0, 1280, 100, sky), all * 9 / 10);
    EXPECT_EQ(shot.count(0, 620, 1280, 720, sky), 0);
    // The agents in their red and blue, the player's dark blue capsule near the middle.
    EXPECT_GT(shot.count(0, 150, 1280, 720, [](const unsigned char* p) { return p[0] > 120 && p[1] < 60 && p[2] < 60; }),
              200);
    EXPECT_GT(shot.count(440, 300, 840, 620, [](const unsigned char* p) { return p[2] > 60 && p[0] < 40 && p[1] < 60; }),
              200);
    // The player switched shadows on: the scene's settings panel gives the sun
    // hard shadows, ground much darker than the lit ground around it.
    const unsigned char* ground = shot.at(200, 680);
    EXPECT_GT(shot.count(0, 200, 1280, 720,
                         [&](const unsigned char* p) {
                             return p[1] < ground[1] * 0.65 && p[0] < ground[0] * 0.65 && p[2] < ground[2] * 0.65;
                         }),
              100);
}

// What a player gets on a fresh install: the settings' default, no shadows,
// whatever the scene's light was authored with.
TEST(ShippedScreens, WaypointTestHasNoShadowsUntilThePlayerSwitchesThemOn) {
    test_support::TempDir tmp;
    const fs::path shots = PARKOUR_SCREENSHOTS;
    auto r = runSteps(R"([{"load": "WaypointTest"}, {"run_until": {"scene": "WaypointTest"}, "timeout": 5}, {"run": 4},
                          {"screenshot": "waypoint_test_default.png"}])",
                      tmp / "level.json", shots, tmp / "data", "[1280, 720]");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    Png shot(shots / "waypoint_test_default.png");
    const unsigned char* ground = shot.at(200, 680);
    EXPECT_LT(shot.count(0, 200, 1280, 720,
                         [&](const unsigned char* p) {
                             return p[1] < ground[1] * 0.65 && p[0] < ground[0] * 0.65 && p[2] < ground[2] * 0.65 &&
                                    std::abs(p[0] - p[1]) < 30 && std::abs(p[1] - p[2]) < 30;  // grey shade, not an agent
                         }),
              100);
}

TEST(ShippedScreens, ScreenshotNamesThatWouldOverwriteSomethingFailTheStep) {
    test_support::TempDir tmp;
    test_support::writeFile(tmp / "blocker", "a file, not a folder");
    const struct {
        std::string name;
        const char* says;
    } cases[] = {
        {"../refused.json", "must name a .png file"},  // caught when the scenario is read
        {"blocker/x.png", "cannot create the folder"},
        {(engine::dataRoot() / "sprites" / "splash_0.png").string(), "the game's data"},
    };
    for (const auto& c : cases) {
        auto r = runSteps(R"([{"screenshot": ")" + c.name + R"("}])", tmp / "refused.json", tmp.path(), tmp / "data");
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    }
    EXPECT_EQ(test_support::readFile(tmp / "blocker"), "a file, not a folder");
}

class BrokenAssets : public engine::test::MenuScreen {};

TEST_F(BrokenAssets, DrawPlaceholdersAndSayWhichFile) {
    test_support::TempDir tmp;
    std::vector<std::string> warnings;
    world.logger().setStderr(false);
    world.logger().addListener([&](engine::LogLevel, std::string_view text, bool) { warnings.emplace_back(text); });
    playImage->sprite = std::make_shared<engine::Sprite>(engine::Sprite{"sprites/nope.png", "nope", 0, 0});
    auto* label = uiChild("Label", panel)->addComponent<engine::Text>();
    label->text = "Hello";
    label->fontSize = 60;
    label->color = engine::Color::white();
    label->gameObject().getComponent<engine::RectTransform>()->setAnchoredPosition({0, 180});
    label->gameObject().getComponent<engine::RectTransform>()->setSizeDelta({600, 200});

    // A sprite file that is not a picture, and one that names a file outside the data folder.
    test_support::writeFile(tmp / "sprites" / "bad.png", "not a png");
    for (const char* path : {"sprites/bad.png", "../outside.png"}) {
        auto* img = uiChild(path, panel)->addComponent<engine::Image>();
        img->sprite = std::make_shared<engine::Sprite>(engine::Sprite{path, "x", 0, 0});
    }

    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    o.font = tmp / "missing.ttf";
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    fe.value()->screenshot(tmp / "broken.png");
    ASSERT_TRUE(fe.value()->finish());

    auto said = [&](const std::string& text) {
        for (const auto& w : warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(said("missing.ttf")) << "no warning about the font";
    EXPECT_TRUE(said("\"sprites/nope.png\" cannot load")) << "no warning about the sprite";
    EXPECT_TRUE(said("\"sprites/bad.png\" cannot load"));
    EXPECT_TRUE(said("\"../outside.png\" is not a path inside the data folder"));

    Png shot(tmp / "broken.png");
    ASSERT_EQ(shot.w, 1920);  // the device's default screen
    // The button is a checkerboard at the centre; the text still shows, as boxes.
    EXPECT_GT(shot.count(880, 460, 1040, 620, magenta), 1000);
    EXPECT_GT(shot.count(0, 0, 1920, 540, nearWhite), 1000);
}

class TypingScreen : public engine::test::MenuScreen {
protected:
    // A tap at p (target pixels, y up) as the window reports it, in its points (y down).
    static void tap(render::FrontEnd& fe, glm::vec2 p) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
        const glm::vec2 target(fe.targetSize());
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(std::lround(p.x * ww / target.x));
            e.button.y = static_cast<int>(std::lround((target.y - p.y) * wh / target.y));
            SDL_PushEvent(&e);
        }
        fe.pumpEvents();
    }
};

TEST_F(TypingScreen, TheOnScreenKeyboardShowsWhileAFieldIsTypedIntoAndTypesIntoIt) {
    test_support::TempDir tmp;
    world.logger().setStderr(false);
    engine::GameObject* nameObject = uiChild("Name", panel);
    nameObject->getComponent<engine::RectTransform>()->setAnchoredPosition({0, 300});
    nameObject->addComponent<engine::Image>();
    auto* field = nameObject->addComponent<engine::InputField>();
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    const glm::vec2 target(fe.value()->targetSize());
    const render::KeyboardLayout layout = render::layoutKeyboard(target);
    auto key = [&](char c) {
        for (const auto& k : layout.keys)
            if (k.character == c) return k;
        return render::ScreenKey{};
    };
    const auto keyGrey = render_test::near(0.36f, 0.38f, 0.43f, 8);
    auto shot = [&](const char* name) {  // kept in the build's screenshots folder
        const fs::path file = fs::path(PARKOUR_SCREENSHOTS) / name;
        fs::create_directories(file.parent_path());
        fe.value()->screenshot(file);
        EXPECT_TRUE(fe.value()->finish());
        return Png(file);
    };
    const int panelTop = static_cast<int>(target.y - layout.panel.height);
    const int w = static_cast<int>(target.x), h = static_cast<int>(target.y);

    Png before = shot("no_keyboard.png");
    EXPECT_EQ(before.count(0, panelTop, w, h, keyGrey), 0);

    tap(*fe.value(), nameObject->getComponent<engine::RectTransform>()->screenRect(target).center());
    Png typing = shot("keyboard.png");
    EXPECT_GT(typing.count(0, panelTop, w, h, keyGrey), w * (h - panelTop) / 4);  // the keys fill the bottom
    EXPECT_EQ(typing.count(0, 0, w, panelTop - 2, keyGrey), 0);                    // and nothing else
    const engine::UiRect q = key('q').box;  // its label shows in white on the key
    EXPECT_GT(typing.count(static_cast<int>(q.x), h - static_cast<int>(q.max().y), static_cast<int>(q.max().x),
                           h - static_cast<int>(q.y), nearWhite),
              20);

    for (char c : {'h', 'i'}) tap(*fe.value(), key(c).box.center());
    for (const auto& k : layout.keys)
        if (k.kind == render::ScreenKey::Kind::Enter) tap(*fe.value(), k.box.center());
    EXPECT_EQ(field->text, "hi");
    EXPECT_EQ(shot("keyboard_gone.png").count(0, panelTop, w, h, keyGrey), 0);
}

TEST(SceneModels, RenderersAndLinesShowThroughTheCameraInTheirColour) {
    test_support::TempDir tmp;
    engine::World world;
    world.logger().setStderr(false);
    world.createObject("Camera")->addComponent<engine::Camera>();  // at the origin, looking along +Z
    auto paint = [](engine::Renderer* r, engine::Color c) {
        r->sharedMaterial = std::make_shared<engine::Material>();
        r->sharedMaterial->setColor(c);
    };
    engine::GameObject* ahead = world.createObject("Ahead");
    ahead->transform().setPosition({0, 0, 4});
    paint(ahead->addComponent<engine::Renderer>(), {1, 0, 0, 1});
    engine::GameObject* behind = world.createObject("Behind");  // behind the camera: not drawn
    behind->transform().setPosition({0, 0, -4});
    paint(behind->addComponent<engine::Renderer>(), {0, 1, 0, 1});
    auto* line = world.createObject("Beam")->addComponent<engine::LineRenderer>();
    line->positions = {{-2, 1.2f, 5}, {2, 1.2f, 5}};
    line->color = {0, 0, 1, 1};

    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    fe.value()->screenshot(tmp / "models.png");
    ASSERT_TRUE(fe.value()->finish());

    Png shot(tmp / "models.png");
    const unsigned char* centre = shot.at(shot.w / 2, shot.h / 2);
    EXPECT_GT(centre[0], 60);  // the red cube, lit or in shade
    EXPECT_LT(centre[1], 20);
    EXPECT_EQ(shot.count(0, 0, shot.w, shot.h, [](const unsigned char* p) { return p[1] > 100 && p[0] < 60; }), 0);
    EXPECT_GT(shot.count(0, 0, shot.w, shot.h / 2, [](const unsigned char* p) { return p[2] > 200 && p[0] < 40; }),
              100);
}


// A lit sphere over a plane, seen from above and in front, drawn as the settings switch shadows.
struct LitScene : ::testing::Test {
    test_support::TempDir tmp;
    engine::World world;
    engine::Light* sun = nullptr;
    engine::Camera* camera = nullptr;
    void SetUp() override {
        world.logger().setStderr(false);
        engine::DeviceProfile p = world.device().profile();
        p.screen.w = 320;
        p.screen.h = 240;
        world.device().setProfile(p);
        engine::GameObject* cam = world.createObject("Camera");
        cam->transform().setPosition({0, 6, -6});
        cam->transform().setEulerAngles({45, 0, 0});
        camera = cam->addComponent<engine::Camera>();
        engine::GameObject* light = world.createObject("Sun");
        light->transform().setEulerAngles({90, 0, 0});  // straight down
        sun = light->addComponent<engine::Light>();
        add("Ground", {0, 0, 0}, engine::MeshKind::Plane, {0.8f, 0.8f, 0.8f, 1});
        add("Ball", {0, 1.5f, 0}, engine::MeshKind::Sphere, {0.9f, 0.1f, 0.1f, 1})->transform().setLocalScale(glm::vec3(2));
    }
    engine::Renderer* add(const char* name, glm::vec3 at, engine::MeshKind mesh, engine::Color c) {
        engine::GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        auto* r = o->addComponent<engine::Renderer>();
        r->mesh = mesh;
        r->sharedMaterial = std::make_shared<engine::Material>();
        r->sharedMaterial->setColor(c);
        return r;
    }
    // Kept in the build's screenshots folder as "lit_NAME".
    Png shoot(render::FrontEnd& fe, const std::string& name) {
        const fs::path file = fs::path(PARKOUR_SCREENSHOTS) / ("lit_" + name);
        fe.screenshot(file);
        EXPECT_TRUE(fe.finish());
        return Png(file);
    }
};

TEST_F(LitScene, ShadowsFollowTheLightAndSeeThroughMeshesBlend) {
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    auto opened = render::FrontEnd::open(world, o);
    ASSERT_TRUE(opened) << opened.error().message;
    render::FrontEnd& fe = *opened.value();
    // Ground the ball shades (the light is straight above) that the camera
    // still sees below the ball's outline.
    const glm::vec3 under = camera->worldToScreenPoint({0, 0, -0.8f});
    const int ux = static_cast<int>(under.x), uy = 240 - static_cast<int>(under.y);
    auto brightness = [](const unsigned char* p) { return p[0] + p[1] + p[2]; };

    const struct {
        engine::LightShadows mode;
        bool shaded;
    } modes[] = {{engine::LightShadows::None, false}, {engine::LightShadows::Hard, true}, {engine::LightShadows::Soft, true}};
    int lit = 0;
    for (const auto& m : modes) {
        sun->shadows = m.mode;
        Png shot = shoot(fe, "shadows_" + std::to_string(static_cast<int>(m.mode)) + ".png");
        const int here = brightness(shot.at(ux, uy)), open = brightness(shot.at(20, 220));
        SCOPED_TRACE(static_cast<int>(m.mode));
        if (m.shaded) EXPECT_LT(here, open * 0.6);
        else EXPECT_NEAR(here, open, 12);
        if (!m.shaded) lit = here;
    }
    EXPECT_GT(lit, 300);  // the plane faces the light: lit, not black

    // A half-transparent green box in front of the ball mixes the two colours.
    sun->shadows = engine::LightShadows::None;
    const glm::vec3 ball = camera->worldToScreenPoint({0, 1.5f, 0});
    const int bx = static_cast<int>(ball.x), by = 240 - static_cast<int>(ball.y);
    Png bare = shoot(fe, "bare.png");
    add("Glass", {0, 3.75f, -3}, engine::MeshKind::Cube, {0, 1, 0, 0.5f});  // between the camera and the ball
    Png glass = shoot(fe, "glass.png");
    const unsigned char *before = bare.at(bx, by), *mixed = glass.at(bx, by);
    EXPECT_GT(before[0], 150);
    EXPECT_LT(before[1], 30);
    EXPECT_NEAR(mixed[0], before[0] / 2, 10);  // half the ball shows through
    EXPECT_GT(mixed[1], before[1] + 30);
}

TEST_F(LitScene, LinesParticlesAndTheReticleShowAndOddSizesDoNotBreakTheFrame) {
    auto* beam = world.createObject("Laser")->addComponent<engine::LineRenderer>();
    beam->positions = {{-3, 0.5f, -2}, {3, 0.5f, -2}};
    beam->width = 0.3f;
    beam->color = {0, 1, 0, 1};
    auto* sparks = world.createObject("Sparks")->addComponent<engine::ParticleEffect>();
    sparks->transform().setPosition({2.5f, 1, 0});
    sparks->burst = 200;
    sparks->startSize = 0.3f;
    sparks->startSpeed = 1.5f;
    sparks->startColor = {1, 1, 0, 1};
    sparks->endColor = {1, 1, 0, 1};
    world.frame(0.2);
    camera->reticle = true;
    world.find("Ball")->transform().setLocalScale({0, 0, 0});  // a zero scale: not drawn, no fault

    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    auto opened = render::FrontEnd::open(world, o);
    ASSERT_TRUE(opened) << opened.error().message;
    Png shot = shoot(*opened.value(), "effects.png");
    EXPECT_GT(shot.count(0, 0, 320, 240, [](const unsigned char* p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; }), 150);
    EXPECT_GT(shot.count(160, 0, 320, 240, [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; }),
              100);
    EXPECT_EQ(shot.count(0, 0, 320, 240, [](const unsigned char* p) { return p[0] > 150 && p[1] < 60; }), 0);  // no ball
    // The crosshair: white arms left and right of the centre, the centre itself open.
    EXPECT_GE(shot.count(140, 118, 156, 122, nearWhite), 4);
    EXPECT_GE(shot.count(164, 118, 180, 122, nearWhite), 4);
    EXPECT_FALSE(nearWhite(shot.at(160, 120)));

    // A 1×1 screen draws one pixel.
    engine::DeviceProfile p = world.device().profile();
    p.screen.w = p.screen.h = 1;
    world.device().setProfile(p);
    Png tiny = shoot(*opened.value(), "tiny.png");
    EXPECT_EQ(tiny.w, 1);
    EXPECT_EQ(tiny.h, 1);
}

}  // namespace
