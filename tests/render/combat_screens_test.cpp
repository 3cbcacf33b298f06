// The combat effects as the window draws them, off screen: the rocket
// launcher's reticle filling, a rocket in flight with its exhaust, the hit
// sparks and the target's health bar going down, the big explosion when a
// target's health runs out, and a laser attacker's beam. The scene
// (data/test/scenes/combat.json) is built from the templates levels place.
// Screens are checked by content; the PNGs stay in the build's screenshots
// folder as combat_*.png.

#include <functional>

#include <gtest/gtest.h>

#include "engine/character/normal_movement.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "level/health.hpp"
#include "opponents/laser_attack_behaviour.hpp"
#include "opponents/missile.hpp"
#include "png.hpp"
#include "screen_fixture.hpp"

namespace {

using render_test::Png;

constexpr int kW = 540, kH = 960;

// The combat scene is a yard, not a level: its level manager has no panels to queue.
inline bool noPanelInTheYard(std::string_view text) {
    return text.starts_with("LevelManager on \"LevelManager\": ") && text.ends_with("Panel is not set");
}


bool orange(const unsigned char* p) { return p[0] > 200 && p[1] > 90 && p[1] < 200 && p[2] < 90; }
bool fiery(const unsigned char* p) { return p[0] > 200 && p[1] > 120 && p[2] < 120; }
bool laserRed(const unsigned char* p) { return p[0] > 200 && p[1] < 70 && p[2] < 70; }

struct CombatScreens : render_test::ScreenFixture {
    std::vector<std::string> problems;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openWorld(kW, kH, "combat_"));
        world.logger().addListener([&](engine::LogLevel l, std::string_view text, bool) {
            if (l != engine::LogLevel::Log && !noPanelInTheYard(text)) problems.emplace_back(text);
        });
        world.scenes().setBuildList({engine::SceneInfo{0, "CombatTest", "test/scenes/combat.json"}});
        engine::Status loaded = world.scenes().loadNow(0);
        ASSERT_TRUE(loaded) << loaded.error().message;
        // The rocket's flame is a handful of pixels, counted at full resolution.
        ASSERT_NO_FATAL_FAILURE(openDrawing(1.0f));
    }
    // Frames until `done` holds (false if it never did within `seconds`).
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            world.frame(1.0 / 60);
            if (done()) return true;
        }
        return false;
    }
    // Where a world point shows, in picture pixels (y from the top).
    glm::ivec2 onScreen(glm::vec3 p) {
        glm::vec3 s = world.findObjectOfType<engine::Camera>()->worldToScreenPoint(p);
        return {static_cast<int>(s.x), kH - static_cast<int>(s.y)};
    }
    template <class Want>
    int around(const Png& shot, glm::ivec2 c, int r, Want want) {
        return shot.count(c.x - r, c.y - r, c.x + r, c.y + r, want);
    }
    engine::GameObject* find(const char* path) { return world.find(path); }
};

TEST_F(CombatScreens, TheReticleFillsTheRocketFliesHitsAndTheTargetBlowsUp) {
    // Half a second in: the launcher is on (the volume under the player) and the reticle half full.
    ASSERT_TRUE(runUntil([&] { return world.time().time() >= 0.5; }, 1));
    auto* fill = find("Canvas/Reticle/Fill")->getComponent<engine::Image>();
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
    Png half = shoot("reticle_half");
    const glm::ivec2 centre{kW / 2, kH / 2};
    const int halfOrange = around(half, centre, 50, orange);
    EXPECT_GT(halfOrange, 500);
    ASSERT_TRUE(runUntil([&] { return fill->fillAmount() > 0.9f; }, 1));
    EXPECT_GT(around(shoot("reticle_full"), centre, 50, orange), halfOrange * 3 / 2);

    // A rocket on its way to the first target: its dark body and yellow exhaust where it is.
    auto rocket = [&]() -> engine::GameObject* {
        auto all = world.findObjectsOfType<parkour::Missile>();
        return all.empty() ? nullptr : &all[0]->gameObject();
    };
    ASSERT_TRUE(runUntil([&] { return rocket() && rocket()->transform().position().z > -1.5f; }, 3));
    Png flight = shoot("rocket");
    const glm::ivec2 r = onScreen(rocket()->transform().position());
    EXPECT_GT(around(flight, r, 16, fiery), 8);
    EXPECT_GT(around(flight, r, 16, [](const unsigned char* p) { return p[0] + p[1] + p[2] < 150; }), 8);

    // The hit: sparks where it burst, the health bar down to 20 of 30 over the target.
    engine::GameObject* target = find("TargetA");
    ASSERT_TRUE(runUntil([&] { return find("RocketHit") != nullptr; }, 2));
    runUntil([] { return false; }, 0.1);
    const glm::ivec2 hitAt = onScreen(find("RocketHit")->transform().position());
    Png hit = shoot("hit");
    EXPECT_GT(around(hit, hitAt, 40, fiery), 60);
    EXPECT_EQ(find("TargetA/HealthBar/Frame/Label")->getComponent<engine::Text>()->text, "20/30");
    auto* bar = find("TargetA/HealthBar/Frame")->getComponent<engine::RectTransform>();
    const engine::UiRect drawn = bar->screenRect();
    const glm::ivec2 overTarget = onScreen(target->transform().position() + glm::vec3(0, 2.7f, 0));
    EXPECT_NEAR(drawn.center().x, overTarget.x, 2);
    EXPECT_NEAR(kH - drawn.center().y, overTarget.y, 2);
    // Red over the left two thirds of the bar, dark over the last third.
    const int y = kH - static_cast<int>(drawn.center().y);
    auto redBar = [](const unsigned char* p) { return p[0] > 170 && p[1] < 80 && p[2] < 80; };
    const int x0 = static_cast<int>(drawn.x), len = static_cast<int>(drawn.width);
    EXPECT_GT(hit.count(x0 + len / 10, y - 3, x0 + len / 2, y + 3, redBar), len / 4);
    EXPECT_EQ(hit.count(x0 + len * 3 / 4, y - 3, x0 + len * 9 / 10, y + 3, redBar), 0);

    // Two more rockets: at zero health the target is gone in a big explosion.
    const glm::vec3 wreck = target->transform().position();
    ASSERT_TRUE(runUntil([&] { return find("BigExplosion") != nullptr; }, 4));
    EXPECT_EQ(find("BigExplosion")->transform().position(), wreck);
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(find("TargetA"), nullptr);
    Png boom = shoot("big_explosion");
    EXPECT_GT(around(boom, onScreen(wreck + glm::vec3(0, 1, 0)), 90, fiery), 1500);
    // The effects are removed 3 s after they were made.
    runUntil([] { return false; }, 3);
    EXPECT_EQ(find("BigExplosion"), nullptr);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(CombatScreens, TheLaserBeamShowsFromTheMuzzleToThePlayer) {
    auto* laser = find("LaserGuard")->getComponent<parkour::LaserAttackBehaviour>();
    engine::GameObject* end = find("LaserGuard/BeamEnd");
    engine::GameObject* player = find("Player");
    // Well into the follow: the beam's end is at the player.
    ASSERT_TRUE(runUntil(
        [&] {
            return laser->isBeaming() &&
                   glm::distance(end->transform().position(), player->transform().position()) < 0.2f;
        },
        12));
    Png beam = shoot("laser");
    const glm::vec3 from = find("LaserGuard/Body/Gun/Muzzle")->transform().position();
    const glm::vec3 to = end->transform().position();
    int onBeam = 0;
    for (float f = 0.1f; f < 0.95f; f += 0.1f) onBeam += around(beam, onScreen(from + (to - from) * f), 3, laserRed) > 0;
    EXPECT_GE(onBeam, 8);
    // Sparks where it lands (at the player's feet, behind the body from this camera).
    EXPECT_TRUE(end->activeInHierarchy());
    EXPECT_TRUE(end->getComponent<engine::ParticleEffect>()->isAlive());
    EXPECT_FLOAT_EQ(player->getComponentInChildren<engine::NormalMovement>()->planarSpeedLimit(), 0);
}

}  // namespace
