// The three shipped levels as the game loads them: each at its build index,
// each win panel leading to the next and the last back to the menu, and each
// carrying the whole kit a level is made of (hazards, zones, opponents, the
// launcher and its targets, the pickups, panels, timers and HUD), so a change
// to the level tool that drops a piece is caught here rather than by a player.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/scene_services.hpp"
#include "engine/core/static_state.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/scene_dump.hpp"
#include "engine/world/world.hpp"
#include "level/check_point_manager.hpp"
#include "level/win_panel.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/storage/prefs_store.hpp"
#include "menu/character_skin.hpp"
#include "menu/character_skin_switcher.hpp"

namespace {

struct Shipped {
    const char* scene;
    int index;
    int next;        // the win panel's Next
    int checkpoints;
};

class ShippedLevels : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedLevels, LoadAtTheirIndexLeadOnAndCarryTheWholeKit) {
    const Shipped& level = GetParam();
    engine::resetStatics();
    engine::World world;
    world.makeCurrent();
    world.logger().setStderr(false);
    parkour::app::registerAllTypes(world);
    ASSERT_TRUE(parkour::app::installSceneLoading(world, engine::dataRoot()).ok());
    const engine::SceneInfo* info = world.scenes().info(level.scene);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->index, level.index);
    ASSERT_TRUE(world.scenes().loadNow(info->index).ok());
    world.frame(1.0 / 60.0);

    auto* win = world.findObjectOfType<parkour::WinPanel>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->nextSceneIndex, level.next);
    auto* checkpoints = world.findObjectOfType<parkour::CheckPointManager>();
    ASSERT_NE(checkpoints, nullptr);
    EXPECT_EQ(static_cast<int>(checkpoints->checkPoints.size()), level.checkpoints);
    auto* skins = world.findObjectOfType<parkour::CharacterSkinSwitcher>();
    ASSERT_NE(skins, nullptr);
    EXPECT_GE(skins->SkinCount(), 5);

    std::map<std::string, int> count;
    for (const auto& o : engine::dumpScene(world))
        for (const auto& c : o["components"]) ++count[c.get<std::string>()];
    for (const char* type :
         {"LevelManager", "PanelManager", "CheckPointPanel", "FailPanel", "PausePanel", "WinPanel", "SettingsPanel",
          "CharacterSkinPanel", "AdBreakPanel", "InGameAds", "ProgressBar", "OpenPanelButton", "FloatingJoystick",
          "SoundController", "LavaDetector", "RocketLauncherHandler", "WindForceZone", "PlayerBoostSwitch",
          "PlayerScaleTrigger", "LaserAttackBehaviour", "AiAttackBehaviour", "AiPushBehaviour",
          "RockerLauncherSwitcher", "Health", "RewardedSkin", "TimeLogger", "ImmersiveManager",
          "NativeAdHolderComponent", "CharacterSpawner", "WaypointManager"}) {
        EXPECT_GT(count[type], 0) << level.scene << " has no " << type;
    }
    // Lava and the fall-out zone are trigger events to the level manager; a ladder, a wind zone
    // and the lift are wind zones; two switchers turn the launcher on and off.
    EXPECT_GE(count["TriggerSceneEvents"], 4);
    EXPECT_GE(count["WindForceZone"], 2) << "a ladder and a wind zone";
    EXPECT_GE(count["RockerLauncherSwitcher"], 2);
    EXPECT_GE(count["PlayerScaleTrigger"], 2) << "a shrink volume and its restore";
}

// The police colour chosen in the menu shows on the officer in every level: a
// stored red paints the uniform of the skin the player wears, blue by default.
TEST_P(ShippedLevels, ThePlayerWearsThePoliceColourChosenInTheMenu) {
    const Shipped& level = GetParam();
    for (int stored : {0, 2}) {
        SCOPED_TRACE(stored);
        engine::resetStatics();
        engine::World world;
        world.makeCurrent();
        world.logger().setStderr(false);
        parkour::app::registerAllTypes(world);
        ASSERT_TRUE(parkour::app::installSceneLoading(world, engine::dataRoot()).ok());
        world.prefs().setInt("PoliceColor", stored);
        ASSERT_TRUE(world.scenes().loadNow(world.scenes().info(level.scene)->index).ok());
        world.frame(1.0 / 60.0);
        auto* skins = world.findObjectOfType<parkour::CharacterSkinSwitcher>();
        ASSERT_NE(skins, nullptr);
        parkour::CharacterSkin* worn = skins->GetCurrentSkin();
        ASSERT_NE(worn, nullptr);
        auto renderers = worn->gameObject().getComponentsInChildren<engine::Renderer>();
        ASSERT_FALSE(renderers.empty());
        ASSERT_TRUE(renderers.front()->sharedMaterial);
        EXPECT_EQ(renderers.front()->sharedMaterial->name, stored ? "PoliceRed" : "Police");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels,
                         ::testing::Values(Shipped{"Rooftops", 2, 3, 5}, Shipped{"ConstructionSite", 3, 4, 5},
                                           Shipped{"PoliceChase", 4, 1, 9}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
