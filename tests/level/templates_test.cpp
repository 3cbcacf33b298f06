// Every shipped level and panel template builds on its own with nothing
// logged, and the panels' buttons reach their panel's handlers.

#include <filesystem>

#include "engine/ui/button.hpp"
#include "ui/panels/ui_panel.hpp"
#include "level_fixture.hpp"

namespace parkour::test {
namespace {

using Templates = LevelWorld;

TEST_F(Templates, EveryLevelAndPanelTemplateBuildsWithoutAWord) {
    int n = 0;
    for (const char* folder : {"templates/level", "templates/panels"})
        for (const auto& entry : std::filesystem::directory_iterator(engine::dataRoot() / folder)) {
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            // The level manager is left out because on its own it reports its missing references,
            // which the next test expects word for word.
            if (entry.path().extension() != ".json" || path == "templates/level/level_manager.json") continue;
            ASSERT_NE(place(path), nullptr) << path;
            ++n;
        }
    // Problems may be logged only once components start or update, so a few frames pass before the
    // list is checked.
    frames(3);
    // Without a lower bound, empty folders would let the test pass with nothing built.
    EXPECT_GE(n, 15);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Templates, TheLevelManagerLeftUnwiredSaysWhatItLacks) {
    ASSERT_NE(place("templates/level/level_manager.json"), nullptr);
    frames(2);
    const std::vector<std::string> expected = {
        "LevelManager on \"LevelManager\": characterActor is not set; deaths and respawns cannot move the player",
        "LevelManager on \"LevelManager\": failPanel is not set",
        "LevelManager on \"LevelManager\": winPanel is not set",
        "LevelManager on \"LevelManager\": checkPointPanel is not set",
        "CheckPointManager on \"LevelManager\": needs at least two checkpoints (the last is the finish), has 0"};
    // Compares the whole list, so an extra message, a missing one or a changed order fails as
    // well.
    EXPECT_EQ(problems, expected);
}

TEST_F(Templates, EachPanelOpensOnItsOwnLayoutAndItsButtonClosesIt) {
    struct Case {
        const char* file;
        const char* button;
    };
    for (const Case& c : {Case{"templates/panels/pause_panel.json", "Panel/Window/ResumeButton"},
                          Case{"templates/panels/fail_panel.json", "Panel/Window/RestartButton"},
                          Case{"templates/panels/check_point_panel.json", "Panel/Window/ContinueButton"}}) {
        // The panels share one world, but the button is looked up below this object, so each case
        // presses its own.
        engine::GameObject* o = place(c.file);
        ASSERT_NE(o, nullptr);
        auto* panel = o->getComponent<UiPanel>();
        ASSERT_NE(panel, nullptr) << c.file;
        EXPECT_FALSE(panel->panelUi->activeSelf()) << c.file << ": hidden until opened";
        panel->OpenPanel();
        // Unlike activeSelf, this also requires every parent to be active, so the layout is not
        // merely switched on under a hidden object.
        EXPECT_TRUE(panel->panelUi->activeInHierarchy());
        engine::GameObject* b = o->findChild(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        // Pressing the button instead of calling the panel directly tests the handler wired in the
        // template.
        ASSERT_TRUE(b->getComponent<engine::Button>()->press().ok());
        EXPECT_FALSE(panel->IsOpen()) << c.button;
        EXPECT_FALSE(panel->panelUi->activeSelf());
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace parkour::test
