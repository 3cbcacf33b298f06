// The panels as a player sees them, drawn off screen from the shipped
// templates over a level-sized canvas (1920×1080, shown at 960×540): each
// opens through the queue with its box, title, buttons and the indicators of
// the current choices, and closes by its own buttons. The PNGs stay in the
// build's screenshots folder as "panel_*.png".

#include <gtest/gtest.h>

#include "analytics/orvo_remote_config.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "menu/character_skin_panel.hpp"
#include "menu/settings_panel.hpp"
#include "png.hpp"
#include "screen_fixture.hpp"
#include "ui/panels/screens/ad_break_panel.hpp"
#include "ui/panels/screens/in_game_ads.hpp"
#include "ui/panels/panel_manager.hpp"

namespace {

using render_test::near;
using render_test::nearWhite;
using render_test::Png;

const auto kAccent = near(0.1f, 0.45f, 0.95f);
const auto kOption = near(0.22f, 0.27f, 0.38f);
const auto kGreen = near(0.1f, 0.6f, 0.3f);

struct PanelScreens : render_test::ScreenFixture {
    engine::GameObject* canvas = nullptr;
    parkour::PanelManager* manager = nullptr;
    int savedTimer = parkour::OrvoRemoteConfig::Inter_timer_ad;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openWorld(960, 540, "panel_"));
        world.createObject("Camera")->addComponent<engine::Camera>();
        canvas = world.createObject("Canvas");
        auto* c = canvas->addComponent<engine::Canvas>();
        c->referenceResolution = {1920, 1080};
        c->matchWidthOrHeight = 0.5f;
        auto* frame = canvas->addComponent<engine::RectTransform>();
        frame->setAnchorMin({0, 0});
        frame->setAnchorMax({1, 1});
        frame->setSizeDelta({0, 0});
        manager = place("templates/ui/panel_manager.json", nullptr)->getComponent<parkour::PanelManager>();
        ASSERT_NO_FATAL_FAILURE(openDrawing());
    }
    void TearDown() override { parkour::OrvoRemoteConfig::Inter_timer_ad = savedTimer; }
    engine::GameObject* place(const char* file, engine::GameObject* parent) {
        auto made = engine::instantiate(world, file, parent);
        EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().message);
        return made.ok() ? made.value() : nullptr;
    }
    void press(const std::string& path) {
        engine::GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        auto st = o->getComponent<engine::Button>()->press();
        ASSERT_TRUE(st.ok()) << st.error().message;
    }
};

// Canvas units to screenshot pixels: the 1920×1080 canvas at half size,
// centred, y down from the top.
int px(float units) { return 480 + static_cast<int>(units / 2); }
int py(float units) { return 270 - static_cast<int>(units / 2); }

TEST_F(PanelScreens, TheSettingsPanelShowsTheCurrentChoicesAndChangesThemByTap) {
    world.prefs().setInt("TargetFps", 30);
    auto* settings = place("templates/ui/settings_panel.json", canvas)->getComponent<parkour::SettingsPanel>();
    frames(2);
    manager->AddPanel(settings);
    Png shot = shoot("settings");
    // The box, its title in white, and the dimmed level around it.
    EXPECT_GT(shot.count(px(-440), py(-430), px(440), py(-470), near(0.07f, 0.11f, 0.2f, 10)), 400);
    EXPECT_GT(shot.count(px(-200), py(445), px(200), py(375), nearWhite), 200);
    // Sound row: On is the current choice (accent), Off is a plain option.
    const int soundY = py(250);
    EXPECT_GT(shot.count(px(95) - 40, soundY - 18, px(95) + 40, soundY + 18, kAccent), 1000);
    EXPECT_GT(shot.count(px(295) - 40, soundY - 18, px(295) + 40, soundY + 18, kOption), 1000);
    // Shadows off on a fresh install; the frame rate as stored (30).
    const int shadowsY = py(250 - 3 * 108), fpsY = py(250 - 4 * 108);
    EXPECT_GT(shot.count(px(295) - 40, shadowsY - 18, px(295) + 40, shadowsY + 18, kAccent), 1000);
    EXPECT_GT(shot.count(px(95) - 40, fpsY - 18, px(95) + 40, fpsY + 18, kAccent), 1000);

    press("Canvas/SettingsPanel/Panel/Box/Sound/Off");
    press("Canvas/SettingsPanel/Panel/Box/Camera/Low");
    EXPECT_FALSE(parkour::SettingsPanel::IsSfxOn());
    EXPECT_EQ(parkour::SettingsPanel::CameraVal(), parkour::CameraFOV::Low);
    Png changed = shoot("settings_changed");
    EXPECT_GT(changed.count(px(295) - 40, soundY - 18, px(295) + 40, soundY + 18, kAccent), 1000);
    const int cameraY = py(250 - 5 * 108);
    EXPECT_GT(changed.count(px(355) - 30, cameraY - 18, px(355) + 30, cameraY + 18, kAccent), 800);

    press("Canvas/SettingsPanel/Panel/Box/Close");
    frames(1);
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_FALSE(manager->IsBusy());
    Png closed = shoot("settings_closed");
    EXPECT_EQ(closed.count(0, 0, 960, 540, kAccent), 0);
}

TEST_F(PanelScreens, TheTimedAdBreakScreenShowsAndItsContinueEndsIt) {
    parkour::OrvoRemoteConfig::Inter_timer_ad = 2;
    place("templates/ui/in_game_ads.json", canvas);
    frames(60 * 2 + 2);
    EXPECT_EQ(world.time().timeScale(), 0.0);
    frames(80);  // the overlay's 1.2 s of real time
    Png shot = shoot("ad_break");
    EXPECT_GT(shot.count(px(-200), py(-330), px(200), py(-390), kGreen), 4000);  // Continue (its icon and label take the rest)
    EXPECT_GT(shot.count(px(-200), py(445), px(200), py(375), nearWhite), 200);  // "AD BREAK"
    press("Canvas/InGameAds/AdBreakScreen/Content/Box/Continue");
    EXPECT_EQ(world.time().timeScale(), 1.0);
    EXPECT_FALSE(world.find("Canvas/InGameAds/AdBreakScreen")->activeSelf());
}

TEST_F(PanelScreens, TheQueuedAdBreakAndTheSkinOfferShowTheirContent) {
    auto* adBreak = place("templates/ui/ad_break_panel.json", canvas)->getComponent<parkour::AdBreakPanel>();
    auto* skin = place("templates/ui/character_skin_panel.json", canvas)->getComponent<parkour::CharacterSkinPanel>();
    frames(2);
    EXPECT_EQ(manager->characterSkinPanel.get(), skin);  // it offered itself to the queue
    manager->AddPanel(adBreak);
    manager->AddPanel(skin);
    Png first = shoot("ad_break_queued");
    EXPECT_GT(first.count(px(-200), py(-330), px(200), py(-390), kGreen), 4000);
    press("Canvas/AdBreakPanel/Panel/Box/Continue");
    frames(1);
    ASSERT_TRUE(skin->IsOpen());
    skin->characterImage->sprite = world.types().assets().sprite("sprites/splash_0.png").value();
    Png offer = shoot("skin_offer");
    EXPECT_GT(offer.count(px(-250), py(-270), px(250), py(-330), kGreen), 4000);  // "Watch ad to wear it" (its icon and bold label take the rest)
    EXPECT_GT(offer.count(px(-200), py(445), px(200), py(375), nearWhite), 200);  // "NEW LOOK!"
    // The portrait: the picture, not the flat frame behind it.
    const unsigned char* corner = offer.at(px(-190), py(230));
    EXPECT_GT(offer.count(px(-190), py(230), px(190), py(-150),
                          [&](const unsigned char* p) { return std::abs(p[2] - corner[2]) > 30; }),
              2000);
    press("Canvas/CharacterSkinPanel/Panel/Box/Close");
    frames(1);
    EXPECT_FALSE(manager->IsBusy());
}

}  // namespace
