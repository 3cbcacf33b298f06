// The shipped WaypointTest level as the game loads it: every agent the
// spawner makes walks, jumps and climbs a whole path in 12 to 30 seconds and
// then fades out, and no warning is logged on the way.

#include <map>

#include "app/scene_services.hpp"
#include "engine/animation/animator.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/paths.hpp"
#include "opponents/character_spawner.hpp"
#include "opponents/waypoint_agent.hpp"
#include "support/frame.hpp"

namespace parkour::test {
namespace {

TEST(WaypointLevel, AgentsRunTheirWholePathsInTwelveToThirtySeconds) {
    engine::World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    std::vector<std::string> problems;
    w.logger().addListener([&](engine::LogLevel l, std::string_view text, bool) {
        if (l != engine::LogLevel::Log) problems.emplace_back(text);
    });
    app::registerAllTypes(w);
    ASSERT_TRUE(app::installSceneLoading(w, engine::dataRoot()).ok());
    ASSERT_TRUE(w.scenes().loadScene("WaypointTest").ok());
    w.frame(test_support::kFrame);
    ASSERT_NE(w.find("Player"), nullptr);
    auto* spawner = w.findObjectOfType<CharacterSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->spawnFrequency, 3.0f);

    struct Life {
        engine::Handle<WaypointAgent> agent;
        double born = 0, fading = -1;
        int nodes = 0;
    };
    std::vector<Life> lives;
    std::map<std::string, int> looks;
    while (w.time().time() < 70) {
        w.frame(test_support::kFrame);
        for (auto* a : w.findObjectsOfType<WaypointAgent>()) {
            bool known = false;
            for (auto& l : lives) known = known || l.agent.get() == a;
            if (!known) lives.push_back({a, w.time().time(), -1, a->m_waypointManager->nodeCount()});
        }
        for (auto& l : lives)
            if (l.agent && l.fading < 0 && l.agent->currentWaypointIndex >= l.nodes) {
                l.fading = w.time().time();
                ++looks[l.agent->render->drawnMaterial()->name];
            }
    }
    int finished = 0;
    for (auto& l : lives) {
        if (l.born > 35) continue;  // may not have finished by the end
        ASSERT_GE(l.fading, 0) << "agent born at " << l.born << " never finished";
        EXPECT_GE(l.fading - l.born, 12.0);
        EXPECT_LE(l.fading - l.born, 30.0);
        ++finished;
    }
    EXPECT_GE(finished, 10);
    EXPECT_GE(looks.size(), 2u);  // both looks come up
    EXPECT_LE(w.findObjectsOfType<WaypointAgent>().size(), 12u);  // finished agents are gone
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace parkour::test
