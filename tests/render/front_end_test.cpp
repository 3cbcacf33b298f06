// Frames drawn off screen (SDL's offscreen driver, Mesa's llvmpipe): the
// shipped splash and main menu show their pictures, buttons and texts, broken
// assets draw placeholders, and screenshot names that would overwrite
// something are refused. Screens are checked by what they show, not pixel by
// pixel; the PNGs stay in the build's screenshots folder.

#include "render/front_end.hpp"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "engine/world/world.hpp"
#include "png.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

using render_test::nearWhite;
using render_test::Png;

bool magenta(const unsigned char* p) { return p[0] > 240 && p[1] < 20 && p[2] > 240; }

parkour::app::RunOutcome runSteps(const std::string& steps, const fs::path& scenarioFile, const fs::path& shots,
                                  const fs::path& dataDir) {
    test_support::writeFile(scenarioFile, R"({"device": {"screen": [540, 960]}, "steps": )" + steps + "}");
    parkour::app::RunOptions o;
    o.scenario = scenarioFile;
    o.screenshots = shots;
    o.dataDir = dataDir;
    o.logToStderr = false;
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

    Png menu(shots / "main_menu.png");
    ASSERT_EQ(menu.w, 540);
    // The Trophies button: its blue fill right of the label, and the label's dark text at its upper left.
    const unsigned char* fill = menu.at(390, 560);
    EXPECT_NEAR(fill[0], 0.1 * 255, 4);
    EXPECT_NEAR(fill[1], 0.35 * 255, 4);
    EXPECT_NEAR(fill[2], 0.8 * 255, 4);
    EXPECT_GT(menu.count(120, 505, 260, 535, [](const unsigned char* p) { return p[2] < 120; }), 40);
    // The title's rich text: "POLICE" in #3da5ff, "PARKOUR" in white, on the top band.
    EXPECT_GT(menu.count(45, 80, 495, 160,
                         [](const unsigned char* p) { return p[0] > 40 && p[0] < 90 && p[1] > 145 && p[2] > 235; }),
              100);
    EXPECT_GT(menu.count(45, 80, 495, 160, nearWhite), 100);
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

}  // namespace
