// The three shipped levels as a player first sees them, drawn off screen at
// 1280×720 a moment after the menu hands over (its MREC put away): each level's own sky over its city, the HUD
// (pause button, progress bar, joystick, jump button), the officer in the
// middle and the arrow over the first checkpoint ahead. Checked by content
// (colours in regions); the PNGs stay in the build's screenshots folder as
// "shipped_<level>.png".

#include <filesystem>
#include <sstream>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "png.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using render_test::near;
using render_test::nearWhite;
using render_test::Png;

struct ShippedLevel {
    const char* scene;
    glm::vec3 skyTop, skyHorizon;  // the level's Atmosphere
    float tolerance;               // night's dark city lies close to its dark sky
};

// On the sky's gradient: within `tolerance` of some colour between its horizon and its top.
auto onSky(glm::vec3 top, glm::vec3 horizon, float tolerance) {
    return [=](const unsigned char* p) {
        const glm::vec3 c = glm::vec3(p[0], p[1], p[2]) / 255.0f, d = top - horizon;
        const float t = glm::clamp(glm::dot(c - horizon, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
        return glm::length(c - (horizon + d * t)) < tolerance;
    };
}

class ShippedLevelScreens : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevelScreens, ShowTheirSkyTheHudTheOfficerAndTheFirstArrow) {
    const ShippedLevel& level = GetParam();
    test_support::TempDir tmp;
    const fs::path shots = PARKOUR_SCREENSHOTS;
    const std::string file = std::string("shipped_") + level.scene + ".png";
    test_support::writeFile(tmp / "level.json",
                            std::string(R"({"device": {"screen": [1280, 720]}, "steps": [
        {"run_until": {"scene": "MainMenu"}, "timeout": 20},
        {"load": ")") + level.scene + R"("}, {"run_until": {"scene": ")" + level.scene +
                                R"("}, "timeout": 5}, {"run": 1}, {"call": {"component": "AdsManager", "method": "HideMrec"}},
        {"run": 0.5}, {"screenshot": ")" + file + R"("}]})");
    parkour::app::RunOptions o;
    o.scenario = tmp / "level.json";
    o.screenshots = shots;
    o.dataDir = tmp / "data";
    o.logToStderr = false;
    std::ostringstream out, err;
    auto r = parkour::app::runScenario(o, out, err);
    ASSERT_EQ(r.exitCode, 0) << r.message;

    Png shot(shots / file);
    ASSERT_EQ(shot.w, 1280);
    ASSERT_EQ(shot.h, 720);
    // Across the top the sky shows above and between the city around the course, which
    // closes the horizon (no edge of the world).
    const int skyTop = shot.count(0, 0, 1280, 160, onSky(level.skyTop, level.skyHorizon, level.tolerance));
    EXPECT_GT(skyTop, 1280 * 160 / 10);
    EXPECT_LT(skyTop, 1280 * 160 * 3 / 4);
    // The pause button's two white bars, top left; the progress bar's "0%" at the top centre.
    EXPECT_GT(shot.count(30, 30, 90, 90, nearWhite), 500);
    EXPECT_GT(shot.count(600, 30, 680, 70, [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }),
              40);
    // The jump button, blue, bottom right, with its white label; the joystick's pale knob bottom left
    // (pale grey over whatever the city shows behind it).
    EXPECT_GT(shot.count(1080, 520, 1230, 670, [](const unsigned char* p) { return p[2] > 170 && p[0] < 90; }), 12000);
    EXPECT_GT(shot.count(1080, 520, 1230, 670, nearWhite), 300);
    EXPECT_GT(shot.count(110, 523, 197, 610, [](const unsigned char* p) {
                  return p[0] > 150 && std::abs(p[0] - p[1]) < 20 && std::abs(p[0] - p[2]) < 20;
              }),
              3000);
    // The officer stands in the middle of the screen: dark uniform against the roof.
    EXPECT_GT(shot.count(590, 370, 690, 500, [](const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 90; }),
              400);
    // The first checkpoint's glowing green arrow ahead over its yellow flags, and no placeholder anywhere.
    EXPECT_GT(shot.count(400, 60, 880, 400, [](const unsigned char* p) {
                  return p[1] > 170 && p[1] > p[0] + 60 && p[1] > p[2] + 20;
              }),
              150);
    EXPECT_GT(shot.count(400, 60, 880, 400, [](const unsigned char* p) {
                  return p[0] > 110 && p[1] > 90 && p[2] < 60 && p[0] - p[2] > 80;
              }),
              30);
    EXPECT_EQ(shot.count(0, 0, 1280, 720, [](const unsigned char* p) { return p[0] > 240 && p[1] < 20 && p[2] > 240; }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelScreens,
                         ::testing::Values(ShippedLevel{"Rooftops", {0.24f, 0.26f, 0.52f}, {0.98f, 0.62f, 0.42f}, 0.06f},
                                           ShippedLevel{"ConstructionSite", {0.24f, 0.46f, 0.85f}, {0.78f, 0.86f, 0.95f}, 0.06f},
                                           ShippedLevel{"PoliceChase", {0.01f, 0.02f, 0.07f}, {0.26f, 0.15f, 0.22f}, 0.02f}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
