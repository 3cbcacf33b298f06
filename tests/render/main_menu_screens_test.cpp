// Every panel of the shipped main menu drawn off screen on a phone-shaped
// screen, walked the way a player does on a first launch, each checked by
// what it shows: titles, buttons, icons and the character preview in their
// colours, and no placeholder anywhere. The PNGs stay in the build's
// screenshots folder as "menu_*.png".

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "png.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using render_test::near;
using render_test::Png;

// Gold text, coins and bars. The cap on green keeps out white and pure yellow (255, 255, 0), but
// the orange used below, about (255, 153, 31), still passes, so a gold check only means something
// inside a box that holds no orange.
bool isGold(const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[1] < 235 && p[2] < 120; }
// Near-pure magenta only. The avatar's purple, about (176, 125, 255), fails on both red and green,
// so the zero count demanded below can hold on that screen too.
bool isPlaceholder(const unsigned char* p) { return p[0] > 240 && p[1] < 20 && p[2] > 240; }

// Works in two halves: one scenario run walks the whole menu and writes the screenshots, then a
// table of coloured regions is checked against the saved files. The screens share a single run, so
// a step that changes the flow affects every screenshot after it.
TEST(MainMenuScreens, EachPanelShowsItsContent) {
    test_support::TempDir tmp;
    const fs::path shots = PARKOUR_SCREENSHOTS;
    // Order matters, as each step starts from the panel the last one left open. The waits on a
    // scene or panel absorb loading time, and the short runs after them let the interface draw
    // before the shot. The reward popup must be inactive before the daily window behind it is
    // closed. Stars count from zero, so Star3 is the fourth and fills four. Card2 is picked only
    // to show the locked look; Card0 is chosen again before NextButton.
    const std::string steps = R"([
        {"run_until": {"scene": "MainMenu"}, "timeout": 20}, {"run": 0.5}, {"screenshot": "menu_avatar.png"},
        {"click": "Canvas/AvatarPanel/Window/SaveButton"}, {"run": 0.5}, {"screenshot": "menu_loading.png"},
        {"run_until": {"active": "Canvas/ProfilePanel"}, "timeout": 20}, {"run": 0.2}, {"screenshot": "menu_profile.png"},
        {"click": "Canvas/ProfilePanel/Window/SaveButton"},
        {"run_until": {"active": "Canvas/MenuPanel"}, "timeout": 20}, {"run": 0.2}, {"screenshot": "menu_main.png"},
        {"click": "Canvas/MenuPanel/DailyRewardButton"}, {"run": 0.2}, {"screenshot": "menu_daily.png"},
        {"click": "Canvas/DailyRewardPanel/Window/ClaimButton"}, {"run": 0.2}, {"screenshot": "menu_daily_reward.png"},
        {"click": "Canvas/DailyRewardPanel/RewardPanel/Box/NoThanksBtn"},
        {"run_until": {"inactive": "Canvas/DailyRewardPanel/RewardPanel"}, "timeout": 10}, {"run": 3},
        {"click": "Canvas/DailyRewardPanel/Window/CloseButton"},
        {"click": "Canvas/MenuPanel/TopBar/SettingsButton"}, {"run": 0.2}, {"screenshot": "menu_settings.png"},
        {"click": "Canvas/Settings/Panel/Window/CloseButton"},
        {"call": {"component": "RateUsPopup", "method": "ShowRateUI"}}, {"run": 0.2}, {"screenshot": "menu_rate_us.png"},
        {"click": "Canvas/RateUs/Panel/Star3"}, {"run": 0.4}, {"screenshot": "menu_review_sheet.png"},
        {"run": 3},
        {"click": "Canvas/MenuPanel/PlayButton"},
        {"run_until": {"active": "Canvas/CharacterSelectionPanel"}, "timeout": 20}, {"run": 0.2},
        {"click": "Canvas/CharacterSelectionPanel/Sheet/CharacterContent/Card2"}, {"run": 0.2},
        {"screenshot": "menu_characters.png"},
        {"click": "Canvas/CharacterSelectionPanel/Sheet/CharacterContent/Card0"},
        {"click": "Canvas/CharacterSelectionPanel/Sheet/NextButton"},
        {"run_until": {"active": "Canvas/PoliceSelectionPanel"}, "timeout": 30}, {"run": 0.2},
        {"screenshot": "menu_police.png"},
        {"click": "Canvas/PoliceSelectionPanel/Window/BlueButton"},
        {"run_until": {"active": "Canvas/ModeSelectionPanel"}, "timeout": 30}, {"run": 0.2},
        {"screenshot": "menu_modes.png"}])";
    const fs::path scenario = tmp / "menu_screens.json";
    // The steps are already a JSON array, so they are spliced in as the value of "steps". The
    // screen size set here is the one that all the pixel boxes below are measured on.
    test_support::writeFile(scenario, R"({"device": {"screen": [540, 960]}, "steps": )" + steps + "}");
    parkour::app::RunOptions o;
    o.scenario = scenario;
    o.screenshots = shots;
    // A data folder inside the fresh temporary directory gives the run no earlier save, which the
    // avatar and profile steps of a first launch rely on.
    o.dataDir = tmp / "data";
    o.logToStderr = false;
    std::ostringstream out, err;
    auto r = parkour::app::runScenario(o, out, err);
    // Must stop the test here: the screenshots folder outlives a run, so after a failed scenario
    // the checks could pass on pictures from an earlier one.
    ASSERT_EQ(r.exitCode, 0) << r.message;

    // One region of a screenshot: a box in pixels, with y growing downwards, and the colour
    // expected inside it.
    struct Check {
        const char* what;
        int x0, y0, x1, y1;
        // A std::function because the table mixes colours built by near, plain functions and
        // lambdas.
        std::function<bool(const unsigned char*)> want;
        // A floor well below the box's area, leaving room for labels, rounded corners and small
        // shifts. The save button's box is 220 by 50, or 11000 pixels, and needs 3000 green ones;
        // the thin strokes of a title need only 300 out of 15200.
        int atLeast;
    };
    // Fractions of full brightness, where the PNG holds bytes: this green is about (51, 189, 82).
    // Each of the four is shared by at least two screens.
    const auto green = near(0.2f, 0.74f, 0.32f, 35), blue = near(0.16f, 0.45f, 0.95f, 35),
               red = near(0.9f, 0.2f, 0.22f, 35), orange = near(1.0f, 0.6f, 0.12f, 35);
    // One entry per screenshot step, and the file names must match those in the steps. The filled
    // stars get a looser test than isGold, with red above 120 instead of 200, because the review
    // sheet dims them; red must also exceed blue by 60, which keeps greys out.
    const struct {
        const char* file;
        std::vector<Check> checks;
    } screens[] = {
        {"menu_avatar.png",
         {{"gold title", 80, 255, 460, 295, isGold, 300},
          {"the purple avatar disc", 355, 400, 465, 510, near(0.69f, 0.49f, 1.0f, 30), 2000},
          {"green save button", 160, 755, 380, 805, green, 3000}}},
        {"menu_loading.png", {{"gold progress bar", 100, 845, 440, 875, isGold, 2000}}},
        {"menu_profile.png",
         {{"white name field", 100, 400, 440, 440, [](const unsigned char* p) { return p[0] > 200 && p[2] > 200; }, 8000},
          {"blue gender buttons", 90, 615, 150, 665, blue, 1000}}},
        {"menu_main.png",
         {{"coin", 30, 30, 75, 80, isGold, 500},
          {"green play button", 120, 710, 420, 790, green, 10000},
          {"daily button", 20, 110, 100, 190, near(0.85f, 0.2f, 0.35f, 40), 1500}}},
        {"menu_daily.png",
         {{"gold title", 100, 100, 440, 260, isGold, 300},
          {"green claim button", 140, 720, 400, 790, green, 5000},
          {"coin icons on the cards", 40, 300, 500, 650, isGold, 1500}}},
        {"menu_daily_reward.png",
         {{"orange double-coins button", 140, 600, 400, 800, orange, 3000},
          {"the coin picture", 200, 250, 340, 420, isGold, 3000}}},
        {"menu_settings.png", {{"green switches", 310, 280, 470, 520, green, 8000}}},
        {"menu_rate_us.png",
         {{"gold question", 60, 250, 480, 350, isGold, 300},
          {"five empty stars", 60, 440, 480, 530, near(0.79f, 0.82f, 0.85f, 25), 3000}}},
        {"menu_review_sheet.png",
         {{"four filled stars, dimmed under the sheet", 60, 440, 480, 530,
           [](const unsigned char* p) { return p[0] > 120 && p[1] > 90 && p[2] < 80 && p[0] > p[2] + 60; }, 3000},
          {"the store's white sheet", 0, 760, 540, 960, render_test::nearWhite, 60000},
          {"its blue stars", 100, 790, 440, 900, near(0.1f, 0.45f, 0.9f, 40), 300}}},
        {"menu_characters.png",
         {{"gold pedestal under the 3D officer", 140, 380, 400, 450, isGold, 1000},
          {"the officer's uniform", 180, 120, 360, 420,
           [](const unsigned char* p) { return p[2] > 90 && p[2] > p[0] + 50 && p[0] < 90 && p[1] < 110; }, 2000},
          {"lock on a locked card", 200, 470, 340, 640, near(1.0f, 0.79f, 0.2f, 40), 300},
          {"orange unlock button for the locked choice", 140, 870, 400, 930, orange, 3000}}},
        {"menu_police.png",
         {{"blue button", 60, 400, 250, 660, blue, 8000}, {"red button", 290, 400, 480, 660, red, 8000}}},
        {"menu_modes.png",
         {{"first mode", 70, 300, 470, 400, blue, 10000},
          {"second mode", 70, 450, 470, 550, orange, 10000},
          {"third mode", 70, 600, 470, 700, red, 10000}}},
    };
    for (const auto& s : screens) {
        Png shot(shots / s.file);
        // The boxes are absolute pixels, so a picture of another size would make their counts
        // meaningless. A mismatch ends the whole test, while the colour checks below carry on and
        // report each failure.
        ASSERT_EQ(shot.w, 540) << s.file;
        ASSERT_EQ(shot.h, 960) << s.file;
        // Covers the full picture, not just the listed boxes. It also backs up the name field's
        // check, which ignores green and would accept magenta as white.
        EXPECT_EQ(shot.count(0, 0, 540, 960, isPlaceholder), 0) << s.file;
        for (const auto& c : s.checks)
            EXPECT_GE(shot.count(c.x0, c.y0, c.x1, c.y1, c.want), c.atLeast) << s.file << ": " << c.what;
    }
}

}  // namespace
