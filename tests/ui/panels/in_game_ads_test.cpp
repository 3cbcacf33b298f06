// The timed ad break: the interval counts game time only, the overlay real
// time, the break screen holds the game frozen until its control is used,
// and the checkpoint panel's reset restarts the count. Breaks off (0) never
// freeze anything.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/character/input_state.hpp"
#include "engine/world/world.hpp"
#include "support/frame.hpp"
#include "ui/panels/screens/ad_break_panel.hpp"
#include "ui/panels/screens/in_game_ads.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {
namespace {

struct AdBreak : ::testing::Test {
    engine::World w;
    std::vector<std::string> logs;
    engine::GameObject* overlay = nullptr;
    engine::GameObject* screen = nullptr;
    InGameAds* ads = nullptr;
    int savedTimer = OrvoRemoteConfig::Inter_timer_ad;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        w.logger().addListener([this](engine::LogLevel, std::string_view text, bool) { logs.emplace_back(text); });
        engine::GameObject* facade = w.createObject("AdsManager");
        overlay = w.createObject("AdBreakOverlay", facade);
        overlay->setActive(false);
        facade->addComponent<AdsManager>()->adBreakPanel = overlay;
    }
    void TearDown() override { OrvoRemoteConfig::Inter_timer_ad = savedTimer; }
    void level(int interval) {
        OrvoRemoteConfig::Inter_timer_ad = interval;
        engine::GameObject* o = w.createObject("InGameAds");
        screen = w.createObject("AdBreakPanel", o);
        screen->setActive(false);
        auto* content = w.createObject("Content", screen)->addComponent<engine::RectTransform>();
        ads = o->addComponent<InGameAds>();
        ads->adBreakPanel = screen;
        ads->adBreakUI = content;
        w.frame(test_support::kFrame);  // start: the first interval begins
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) w.frame(test_support::kFrame);
    }
    bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
};

TEST_F(AdBreak, ABreakComesAfterTheIntervalOfPlayAndHoldsTheGameUntilItsControl) {
    level(60);
    EXPECT_EQ(InGameAds::instance.get(), ads);
    seconds(59.9);
    EXPECT_EQ(w.time().timeScale(), 1.0);
    seconds(0.2);
    // Frozen, the facade's overlay up for 1.2 s of real time.
    EXPECT_EQ(w.time().timeScale(), 0.0);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
    seconds(1.0);
    EXPECT_TRUE(overlay->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(ads->adBreakUI->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(ads->adBreakUI->anchorMax(), glm::vec2(1, 1));
    // The break screen holds: game time stands still however long it is up.
    const double frozenAt = w.time().time();
    seconds(300);
    EXPECT_EQ(w.time().time(), frozenAt);
    EXPECT_TRUE(screen->activeSelf());

    ads->ShowTimerInterstitial();
    EXPECT_EQ(w.time().timeScale(), 1.0);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(logged("Timer Stop"));
    // The next interval counts from the control's use.
    seconds(59.9);
    EXPECT_EQ(w.time().timeScale(), 1.0);
    seconds(0.2);
    EXPECT_EQ(w.time().timeScale(), 0.0);
}

TEST_F(AdBreak, FrozenTimeDoesNotCountAndAResetRestartsTheCount) {
    level(60);
    seconds(30);
    w.time().setTimeScale(0);  // something else froze the game: the interval waits
    seconds(100);
    w.time().setTimeScale(1);
    seconds(20);  // 50 s of play
    ads->ResetTimer();
    EXPECT_TRUE(logged("starting timer from begain"));
    seconds(59.9);
    EXPECT_EQ(w.time().timeScale(), 1.0) << "the reset at 50 s gives a whole new interval";
    seconds(0.2);
    EXPECT_EQ(w.time().timeScale(), 0.0);
    // A reset during the overlay unfreezes, hides the overlay this timer put
    // up and starts again; no break screen comes from the stopped one.
    seconds(0.5);
    ads->ResetTimer();
    EXPECT_EQ(w.time().timeScale(), 1.0);
    EXPECT_FALSE(overlay->activeSelf());
    seconds(5);
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(AdBreak, BreaksOffNeverFreezeAndTheResetOnlyUnfreezes) {
    level(0);
    w.time().setTimeScale(0);
    ads->ResetTimer();
    EXPECT_EQ(w.time().timeScale(), 1.0);
    EXPECT_TRUE(logged("starting timer from begain"));
    EXPECT_FALSE(logged("Timer Stop"));
    seconds(600);
    EXPECT_EQ(w.time().timeScale(), 1.0);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(ads->timerCoroutine);
}

TEST_F(AdBreak, TheQueuedAdBreakPanelOpensAndClosesThroughTheQueueWhileFrozen) {
    auto* manager = w.createObject("PanelManager")->addComponent<PanelManager>();
    engine::GameObject* o = w.createObject("AdBreakPanel");
    auto* panel = o->addComponent<AdBreakPanel>();
    panel->panelUi = w.createObject("Ui", o);
    w.time().setTimeScale(0);
    manager->AddPanel(panel);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(logged("<color=yellow>ShowMrec</color>"));
    panel->ClosePanel();
    w.frame(test_support::kFrame);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_TRUE(logged("<color=yellow>hideMrec</color>"));
}

// The break and the overlay wait for their own control: the back key does
// not reach the pause (or a panel) under them, and works again after.
TEST_F(AdBreak, TheBackKeyWaitsWhileTheBreakIsUp) {
    auto* manager = w.createObject("PanelManager")->addComponent<PanelManager>();
    int pauses = 0;
    manager->onBackWithNothingOpen.addListener([&] { ++pauses; });
    level(10);
    auto back = [&] {
        auto& input = engine::InputState::of(w);
        input.setKey(engine::Key::Escape, true);
        w.frame(test_support::kFrame);
        input.setKey(engine::Key::Escape, false);
    };
    seconds(10.1);
    ASSERT_TRUE(overlay->activeSelf());
    back();
    seconds(1.5);
    ASSERT_TRUE(screen->activeSelf());
    back();
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(screen->activeSelf());
    ads->ShowTimerInterstitial();
    back();
    EXPECT_EQ(pauses, 1);
}

}  // namespace
}  // namespace parkour
