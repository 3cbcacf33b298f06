// The panel queue: one panel at a time in request order, opening at once when
// idle, moving on only at the showing panel's onClose, and working the same
// while the game is frozen.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/world/world.hpp"
#include "support/frame.hpp"
#include "support/warnings.hpp"
#include "ui/panels/panel_manager.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {
namespace {

struct PanelQueue : ::testing::Test {
    engine::World w;
    std::vector<std::string> logs;
    std::vector<std::string> warnings;
    PanelManager* manager = nullptr;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
        w.logger().addListener([this](engine::LogLevel l, std::string_view text, bool) {
            if (l == engine::LogLevel::Log) logs.emplace_back(text);
        });
        manager = w.createObject("PanelManager")->addComponent<PanelManager>();
    }
    UiPanel* panel(const std::string& name) {
        engine::GameObject* o = w.createObject(name);
        engine::GameObject* ui = w.createObject("Ui", o);
        ui->setActive(false);
        auto* p = o->addComponent<UiPanel>();
        p->panelUi = ui;
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(test_support::kFrame);
    }
};

TEST_F(PanelQueue, PanelsAskedForInOneFrameShowOneAfterAnotherInRequestOrder) {
    UiPanel* win = panel("WinPanel");
    UiPanel* checkpoint = panel("CheckPointPanel");
    manager->AddPanel(win);
    // Idle: the first opens inside AddPanel.
    EXPECT_TRUE(win->IsOpen());
    EXPECT_TRUE(win->panelUi->activeSelf());
    manager->AddPanel(checkpoint);
    frames(30);
    EXPECT_FALSE(checkpoint->IsOpen());
    EXPECT_EQ(manager->uiPanels.size(), 1u);

    win->ClosePanel();
    EXPECT_FALSE(win->panelUi->activeSelf());
    EXPECT_FALSE(checkpoint->IsOpen());  // the queue sees the close at its next check
    frames(1);
    EXPECT_TRUE(checkpoint->IsOpen());
    checkpoint->ClosePanel();
    frames(1);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_EQ(logs, (std::vector<std::string>{"Panel Opened: WinPanel", "Panel Closed: WinPanel",
                                              "Panel Opened: CheckPointPanel", "Panel Closed: CheckPointPanel"}));
    // Idle again: the next request starts a new routine and opens at once.
    manager->AddPanel(win);
    EXPECT_TRUE(win->IsOpen());
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PanelQueue, WorksWhileTheGameIsFrozen) {
    UiPanel* adBreak = panel("AdBreak");
    UiPanel* fail = panel("FailPanel");
    w.time().setTimeScale(0);
    manager->AddPanel(adBreak);
    manager->AddPanel(fail);
    EXPECT_TRUE(adBreak->IsOpen());
    frames(5);
    adBreak->ClosePanel();
    frames(1);
    EXPECT_TRUE(fail->IsOpen());
    fail->ClosePanel();
    frames(1);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_EQ(w.time().time(), 0.0);
}

TEST_F(PanelQueue, TheSamePanelQueuedTwiceShowsTwiceAndOnlyOnCloseCounts) {
    UiPanel* pause = panel("PausePanel");
    manager->AddPanel(pause);
    manager->AddPanel(pause);
    // Hiding the panel's object by hand is not a close: the queue waits.
    pause->panelUi->setActive(false);
    frames(3);
    EXPECT_EQ(manager->uiPanels.size(), 1u);
    pause->ClosePanel();
    frames(1);
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_TRUE(manager->uiPanels.empty());
    // A listener the scene or other code added to onClose is left alone.
    int closes = 0;
    pause->onClose.addListener([&] { ++closes; });
    pause->ClosePanel();
    frames(1);
    pause->ClosePanel();  // after the queue let go: only the other listener hears it
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(pause->onClose.listenerCount(), 1u);
}

TEST_F(PanelQueue, OpeningReleasesTheJoystick) {
    auto* stick = w.createObject("Joystick")->addComponent<engine::FloatingJoystick>();
    manager->Joystick = stick;
    stick->hold({0.0f, 1.0f});
    manager->AddPanel(panel("CheckPointPanel"));
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
}

TEST_F(PanelQueue, ADestroyedPanelDoesNotStopTheQueue) {
    UiPanel* gone = panel("SkinPanel");
    UiPanel* neverShown = panel("Doomed");
    UiPanel* next = panel("WinPanel");
    manager->AddPanel(gone);
    manager->AddPanel(neverShown);
    manager->AddPanel(next);
    w.destroy(&neverShown->gameObject());
    w.destroy(&gone->gameObject());
    frames(2);
    EXPECT_TRUE(next->IsOpen());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'SkinPanel' was destroyed while showing"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("destroyed before its turn"), std::string::npos) << warnings[1];
}

// The phone's back key (Esc): closes the panel showing, also while frozen;
// with nothing showing it is the scene's to use (a level's pause), else nothing.
TEST_F(PanelQueue, TheBackKeyClosesThePanelShowing) {
    auto back = [&] {
        auto& input = engine::InputState::of(w);
        input.setKey(engine::Key::Escape, true);
        frames(1);
        input.setKey(engine::Key::Escape, false);
        frames(1);
    };
    int nothingOpen = 0;
    manager->onBackWithNothingOpen.addListener([&] { ++nothingOpen; });
    back();
    EXPECT_EQ(nothingOpen, 1);

    UiPanel* settings = panel("SettingsPanel");
    UiPanel* win = panel("WinPanel");
    w.time().setTimeScale(0);
    manager->AddPanel(settings);
    manager->AddPanel(win);
    back();
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(win->IsOpen());  // one press, one panel
    back();
    EXPECT_FALSE(win->IsOpen());
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_EQ(nothingOpen, 1);
    back();
    EXPECT_EQ(nothingOpen, 2);

    // A panel whose way out is another button takes the key its own way.
    struct Continues : UiPanel {
        int continued = 0;
        void BackButton() override {
            ++continued;
            ClosePanel();
        }
    };
    engine::GameObject* o = w.createObject("CheckPointPanel");
    auto* checkpoint = o->addComponent<Continues>();
    manager->AddPanel(checkpoint);
    back();
    EXPECT_EQ(checkpoint->continued, 1);
    EXPECT_FALSE(manager->IsBusy());
}

}  // namespace
}  // namespace parkour
