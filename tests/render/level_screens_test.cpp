// The LevelTest course as a player sees it, drawn off screen at 960×540: the
// checkpoint flags with the arrow over the next one, the lava and its death
// effect, and each level panel opened through the queue with its title and
// buttons. Checked by content (colours in regions), never pixel by pixel;
// the PNGs stay in the build's screenshots folder as "level_*.png".

#include <gtest/gtest.h>

#include "engine/character/character_actor.hpp"
#include "level/check_point_panel.hpp"
#include "level/fail_panel.hpp"
#include "level/level_manager.hpp"
#include "level/pause_panel.hpp"
#include "level/win_panel.hpp"
#include "png.hpp"
#include "screen_fixture.hpp"
#include "ui/panels/panel_manager.hpp"

namespace level_screens {

using render_test::near;
using render_test::Png;

bool arrowYellow(const unsigned char* p) { return p[0] > 170 && p[1] > 130 && p[2] < 70 && p[0] - p[2] > 120; }
bool lavaOrange(const unsigned char* p) { return p[0] > 180 && p[1] > 40 && p[1] < 150 && p[2] < 60; }

struct LevelScreens : render_test::ScreenFixture {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openWorld(960, 540, "level_"));
        ASSERT_TRUE(world.scenes().loadScene("LevelTest").ok());
        ASSERT_NO_FATAL_FAILURE(openDrawing());
        frames(30);
    }
    engine::CharacterActor* actor() { return world.findObjectOfType<engine::CharacterActor>(); }
};

// Canvas units up from the bottom to screenshot pixels down from the top, at
// half size: the panels' bottom sheet spans 140 to 420 units up.
int sheetY(float unitsUp) { return 540 - static_cast<int>(unitsUp / 2); }

TEST_F(LevelScreens, TheCourseShowsItsFlagsTheArrowOverTheNextOneAndTheLava) {
    Png start = shoot("start");
    EXPECT_GT(start.count(0, 0, 960, 540, arrowYellow), 60) << "the arrow over the first checkpoint";
    EXPECT_GT(start.count(0, 0, 960, 540, lavaOrange), 200) << "the lava beside the course";
    EXPECT_GT(start.count(0, 0, 960, 300, [](const unsigned char* p) { return p[2] > 180 && p[0] < 80; }), 200)
        << "the blue checkpoint banners";
    // Taking the first checkpoint moves the arrow on: the new one is farther, so smaller.
    const int near = start.count(0, 0, 960, 540, arrowYellow);
    actor()->teleport({0, 0, 6});
    frames(3);
    actor()->teleport({0, 0, -5});
    frames(90);  // the checkpoint's golden burst dies down and its panel comes up
    world.find("Canvas/CheckPointPanel")->getComponent<parkour::CheckPointPanel>()->ContinueButton();
    frames(2);
    Png moved = shoot("arrow_moved");
    EXPECT_GT(moved.count(0, 0, 960, 540, arrowYellow), 10);
    EXPECT_LT(moved.count(0, 0, 960, 540, arrowYellow), near);
}

TEST_F(LevelScreens, LavaLeavesItsDeathEffectWhereThePlayerFell) {
    const int before = shoot("before_lava").count(0, 0, 960, 540, lavaOrange);
    actor()->teleport({3, 0.2f, 13});
    frames(12);
    Png burning = shoot("lava_death");
    EXPECT_TRUE(parkour::LevelManager::instance->isGameFailed);
    EXPECT_GT(burning.count(0, 0, 960, 540, lavaOrange), before + 300) << "the burst of the death effect";
}

TEST_F(LevelScreens, EachLevelPanelShowsItsTitleAndButtonsInTheBottomSheet) {
    const auto green = near(0.15f, 0.7f, 0.3f), blue = near(0.1f, 0.45f, 1.0f), gold = near(0.95f, 0.6f, 0.1f),
               grey = near(0.3f, 0.34f, 0.45f);
    struct Look {
        const char* object;
        const char* shot;
        std::vector<std::function<bool(const unsigned char*)>> fills;
    };
    for (const Look& l : {Look{"Canvas/CheckPointPanel", "checkpoint_panel", {green}},
                          Look{"Canvas/FailPanel", "fail_panel", {blue, gold}},
                          Look{"Canvas/PausePanel", "pause_panel", {grey, blue, green}},
                          Look{"Canvas/WinPanel", "win_panel", {grey, green}}}) {
        SCOPED_TRACE(l.object);
        auto* panel = world.find(l.object)->getComponent<parkour::UiPanel>();
        parkour::PanelManager::instance->AddPanel(panel);
        frames(2);
        Png shot = shoot(l.shot);
        for (const auto& fill : l.fills) EXPECT_GT(shot.count(0, sheetY(420), 960, sheetY(140), fill), 3000);
        EXPECT_GT(shot.count(0, sheetY(420), 480, sheetY(140), [](const unsigned char* p) {
            return p[0] > 180 && p[1] > 190 && p[2] > 220;
        }), 150) << "the message";
        EXPECT_EQ(shot.count(0, 0, 960, sheetY(440), green), 0) << "nothing of it above the sheet";
        panel->ClosePanel();
        frames(2);
    }
}

}  // namespace level_screens
