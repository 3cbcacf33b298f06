// The shipped WaypointTest level as the game loads it: the player stands on
// the ground and falls off its edge, and every agent the spawner makes walks,
// jumps and climbs a whole path, fades out and is gone 12 to 30 seconds after
// it was spawned, with no warning logged on the way.

#include <set>

#include "app/scene_services.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/world/world.hpp"
#include "opponents/character_spawner.hpp"
#include "opponents/waypoint_agent.hpp"
#include "support/frame.hpp"

namespace parkour::test {
namespace {

struct WaypointLevel : ::testing::Test {
    engine::World w;
    std::vector<std::string> problems;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        w.logger().addListener([&](engine::LogLevel l, std::string_view text, bool) {
            if (l != engine::LogLevel::Log) problems.emplace_back(text);
        });
        app::registerAllTypes(w);
        ASSERT_TRUE(app::installSceneLoading(w, engine::dataRoot()).ok());
        ASSERT_TRUE(w.scenes().loadScene("WaypointTest").ok());
        w.frame(test_support::kFrame);
    }
    void runFor(double seconds) {
        double end = w.time().time() + seconds - 1e-9;
        while (w.time().time() < end) w.frame(test_support::kFrame);
    }
};

TEST_F(WaypointLevel, PlayerStandsOnTheGroundAndFallsOffItsEdge) {
    engine::GameObject* player = w.find("Player");
    ASSERT_NE(player, nullptr);
    auto* actor = player->getComponent<engine::CharacterActor>();
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(player->getComponent<engine::CapsuleCollider>(), nullptr);
    ASSERT_NE(w.find("Ground")->getComponent<engine::BoxCollider>(), nullptr);
    ASSERT_EQ(actor->joystick.get(), w.find("Canvas/Joystick")->getComponent<engine::FloatingJoystick>());

    runFor(3);
    EXPECT_TRUE(actor->isGrounded());
    EXPECT_NEAR(player->transform().position().y, 0.0f, 0.01f);

    // Forward (+z) for 8 s at 5 units/s carries it well past the edge at z = 30.
    actor->joystick->hold({0.0f, 1.0f});
    runFor(8);
    EXPECT_FALSE(actor->isGrounded());
    EXPECT_GT(player->transform().position().z, 30.0f);
    EXPECT_LT(player->transform().position().y, -1.0f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(WaypointLevel, AgentsAreGoneTwelveToThirtySecondsAfterTheySpawn) {
    auto* spawner = w.findObjectOfType<CharacterSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->spawnFrequency, 3.0f);

    struct Life {
        engine::Handle<WaypointAgent> agent;
        double born = 0, gone = -1;
    };
    std::vector<Life> lives;
    std::set<std::string> looks;
    while (w.time().time() < 70) {
        w.frame(test_support::kFrame);
        for (auto* a : w.findObjectsOfType<WaypointAgent>()) {
            bool known = false;
            for (auto& l : lives) known = known || l.agent.get() == a;
            if (!known) lives.push_back({a, w.time().time()});
            if (a->render) looks.insert(a->render->drawnMaterial()->name);
        }
        for (auto& l : lives)
            if (!l.agent && l.gone < 0) l.gone = w.time().time();
    }
    int finished = 0;
    for (auto& l : lives) {
        if (l.born > 35) continue;  // may not have finished by the end
        ASSERT_GE(l.gone, 0) << "agent born at " << l.born << " never went";
        EXPECT_GE(l.gone - l.born, 12.0);
        EXPECT_LE(l.gone - l.born, 30.0);
        ++finished;
    }
    EXPECT_GE(finished, 10);
    EXPECT_GE(looks.size(), 2u);  // both looks come up
    EXPECT_LE(w.findObjectsOfType<WaypointAgent>().size(), 12u);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace parkour::test
