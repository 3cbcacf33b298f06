// The shipped start-up and menu scenes, booted the way the game boots them.
#include <gtest/gtest.h>

#include "engine/storage/prefs_store.hpp"
#include "app/scene_services.hpp"
#include "support/frame.hpp"

#include "engine/world/world.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/character/input_state.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace parkour {
namespace {

using test_support::kFrame;

struct BootTest : ::testing::Test {
    engine::World w;
    std::vector<engine::ojson> scenes;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        // The game's one list of component types, as the program registers them.
        parkour::app::registerAllTypes(w);
        w.journal().setSink([this](const engine::ojson& l) {
            if (l["kind"] == "scene") scenes.push_back(l);
        });
        ASSERT_TRUE(engine::useJsonScenes(w, engine::dataRoot()));
        ASSERT_TRUE(w.scenes().loadNow(0));
        scenes.clear();
    }
    void runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) w.frame(kFrame);
    }
};

TEST_F(BootTest, MenuLoadStartsThreeSecondsAfterTheFirstFrameWhileTheSplashCycles) {
    EXPECT_EQ(w.scenes().activeScene().name, "Startup");
    w.frame(kFrame);
    // The delay is measured from the first frame, not from the load, so this time is the baseline
    // for the checks below.
    const double firstFrame = w.time().time();
    // A handle is kept instead of a plain pointer because the image dies with its scene; the
    // handle then tests false, where a pointer would dangle.
    engine::Handle<engine::Image> splash(w.find("Canvas/Splash")->getComponent<engine::Image>());
    runUntil([&] { return !scenes.empty(); });
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0]["event"], "load_requested");
    EXPECT_EQ(scenes[0]["name"], "MainMenu");
    EXPECT_EQ(scenes[0]["mode"], "async");
    double t = scenes[0]["t"].get<double>();
    // The request must fall within one frame of the 3 s mark: not earlier, apart from rounding,
    // and less than one frame later.
    EXPECT_GE(t - firstFrame + 1e-9, 3.0);
    EXPECT_LT(t - firstFrame, 3.0 + kFrame);
    // The splash keeps cycling while the menu loads: by 3 s the first picture
    // has faded out (2.0 to 2.5 s) and the second has just faded in.
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->spriteName(), "splash_1");

    runUntil([&] { return w.scenes().activeScene().name == "MainMenu"; });
    EXPECT_EQ(w.scenes().activeScene().name, "MainMenu");
    EXPECT_FALSE(splash);
    EXPECT_EQ(w.find("SceneLoader"), nullptr);
    // One-shot: no further load follows.
    runUntil([] { return false; }, 600);
    // After 600 more frames, about 10 s, the list still holds just the request and one later line.
    EXPECT_EQ(scenes.size(), 2u);
}

TEST_F(BootTest, TheMenuSettingsButtonShowsThePanelThroughTheQueue) {
    w.prefs().setInt("HasSelectedAvatar", 1);  // a returning player starts on the main menu
    runUntil([&] { return w.scenes().activeScene().name == "MainMenu"; });
    w.frame(kFrame);
    engine::GameObject* panel = w.find("Canvas/Settings/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    auto* button = w.find("Canvas/MenuPanel/TopBar/SettingsButton")->getComponent<engine::Button>();
    ASSERT_TRUE(button->press());
    EXPECT_TRUE(panel->activeInHierarchy());

    // The phone's ways out: a tap beside the panel, and the back key (Esc).
    ASSERT_TRUE(w.find("Canvas/Settings/Panel/Beside")->getComponent<engine::Button>()->press());
    EXPECT_FALSE(panel->activeSelf());
    w.frame(kFrame);
    ASSERT_TRUE(button->press());
    EXPECT_TRUE(panel->activeSelf());
    auto& input = engine::InputState::of(w);
    input.setKey(engine::Key::Escape, true);
    w.frame(kFrame);
    input.setKey(engine::Key::Escape, false);
    EXPECT_FALSE(panel->activeSelf());
    // Nothing open: the back key does nothing in the menu.
    input.setKey(engine::Key::Escape, true);
    w.frame(kFrame);
    input.setKey(engine::Key::Escape, false);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(w.find("Canvas/MenuPanel")->activeSelf());
    EXPECT_EQ(w.scenes().activeScene().name, "MainMenu");
}

TEST_F(BootTest, TheServiceObjectsOutliveTheStartUpSceneAndTheDeviceTiersRun) {
    std::vector<std::string> logs;
    // Added before the first frame runs, so that lines logged during the start-up scene are
    // collected too.
    w.logger().addListener([&](engine::LogLevel, std::string_view text, bool) { logs.emplace_back(text); });
    runUntil([&] { return w.scenes().activeScene().name == "MainMenu"; });
    for (const char* path : {"AdController", "SessionAnalytics", "Attribution"})
        EXPECT_NE(w.find(path), nullptr) << path << " survives the switch to the menu";
    // With no SDK back end the fetch fails, and advertising starts all the same.
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Fetch failed for unknown reason"), logs.end());
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](auto& l) { return l.starts_with("<================ Current Ads Settings"); }));
}

}  // namespace
}  // namespace parkour
