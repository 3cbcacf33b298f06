/*
 * Runs CharacterSpawner against small templates written to a temporary directory and waypoint
 * graphs built in code, then counts the agents that appear. Spawns are caused in two ways:
 * activating the spawner's object and running frames lets its own loop work by the clock, while
 * calling SpawnCharacter directly makes one attempt at once with no time passing. The spawner's
 * lists have to be filled before either, since an empty list gives no agent and no warning.
 */
#include <map>

#include "agent_fixture.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "opponents/character_spawner.hpp"
#include "opponents/register_opponents.hpp"
#include "support/temp_dir.hpp"

namespace parkour::test {
namespace {

struct Spawning : AgentWorld {
    test_support::TempDir dir;
    CharacterSpawner* spawner = nullptr;

    // The base goes first, as it makes the world current and starts collecting warnings. Types and
    // data root must both be set before ref() reads a template.
    void SetUp() override {
        AgentWorld::SetUp();
        registerOpponentTypes(w.types());
        w.types().assets().setDataRoot(dir.path());
        for (const char* name : {"A", "B"})
            test_support::writeFile(dir.path() / "templates" / (std::string(name) + ".json"),
                                    std::string(R"({"name": ")") + name + R"(", "components": [{"type": "WaypointAgent"}]})");
        engine::GameObject* o = w.createObject("Spawner");
        // Kept inactive so that a test can fill the lists before the loop starts.
        o->setActive(false);
        spawner = o->addComponent<CharacterSpawner>();
    }
    // The path is relative to the data root. A failed read marks the test as failed but still
    // returns a reference, with a null document.
    engine::TemplateRef ref(const std::string& path) {
        auto doc = engine::readTemplateFile(w.types(), path);
        EXPECT_TRUE(doc.ok()) << doc.error().message;
        return engine::TemplateRef{path, doc.ok() ? doc.value() : nullptr};
    }
    std::size_t spawned() const { return w.findObjectsOfType<WaypointAgent>().size(); }
};

TEST_F(Spawning, OneAgentAtOnceAndOneMoreEveryIntervalOfGameTime) {
    // A long walk, so every agent is still there at the end.
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{0, 0, 200}, MovementType::Walk}});
    spawner->characterPrefabs = {ref("templates/A.json")};
    spawner->waypointVariants = {g};
    spawner->gameObject().setActive(true);
    EXPECT_EQ(spawned(), 0u);  // the loop starts before the first frame, not inside activation
    frames(1);
    ASSERT_EQ(spawned(), 1u);
    WaypointAgent* first = w.findObjectOfType<WaypointAgent>();
    EXPECT_EQ(first->m_waypointManager.get(), g);
    EXPECT_EQ(g->AgentQuantity(), 1);
    // With a spawn at the start and one every 3 seconds, the counts change at about 3, 6 and 9;
    // the first four times fall 0.1 to either side of a change, leaving room for frame steps.
    struct Check {
        double at;
        std::size_t count;
    } checks[] = {{2.9, 1}, {3.1, 2}, {5.9, 2}, {6.1, 3}, {9.5, 4}, {10.0, 4}};
    for (auto c : checks) {
        // runFor takes a duration, so the time already passed is subtracted.
        runFor(c.at - w.time().time());
        EXPECT_EQ(spawned(), c.count) << "at " << w.time().time();
    }
    // Frames still run but game time stands still, so the loop must not advance. The wait is a
    // number of frames because runFor ends only when the world's time moves on.
    w.time().setTimeScale(0);
    frames(600);
    EXPECT_EQ(spawned(), 4u);
}

TEST_F(Spawning, TemplateThenGraphAreChosenUniformlyAndIndependently) {
    std::vector<WaypointManager*> graphs;
    // Graph i has its only node at x = i, so an agent's position shows which graph it was given.
    for (int i = 0; i < 3; ++i) graphs.push_back(graph({{{float(i), 0, 0}}}, "G" + std::to_string(i)));
    spawner->characterPrefabs = {ref("templates/A.json"), ref("templates/B.json")};
    for (auto* g : graphs) spawner->waypointVariants.emplace_back(g);
    // A fixed seed makes the counts the same on each run.
    w.random().reseed(20240611);
    const int n = 6000;
    for (int i = 0; i < n; ++i) spawner->SpawnCharacter();
    std::map<std::pair<std::string, int>, int> cells;
    for (auto* a : w.findObjectsOfType<WaypointAgent>()) {
        // A graph that is not in the list would give index 3, and so an extra cell that the size
        // check below catches.
        int gi = int(std::find(graphs.begin(), graphs.end(), a->m_waypointManager.get()) - graphs.begin());
        ++cells[{a->gameObject().name(), gi}];
        // Placed at the chosen graph's first node, unrotated.
        EXPECT_EQ(a->transform().position(), glm::vec3(float(gi), 0, 0));
    }
    // Two templates times three graphs. A pair that was never chosen has no entry in the map, so
    // the loop below could not notice it.
    ASSERT_EQ(cells.size(), 6u);
    // Each cell expects n/6 = 1000 with a spread of about 29: four spreads.
    for (auto& [cell, count] : cells) EXPECT_NEAR(count, n / 6, 120) << cell.first << " on graph " << cell.second;
    // Each graph expects 2000 with a spread of about 37, so 160 is a little over four spreads.
    for (auto* g : graphs) EXPECT_NEAR(g->AgentQuantity(), n / 3, 160);
}

TEST_F(Spawning, NothingToChooseFromSpawnsNothingAndMissingEntriesWarn) {
    auto* g = graph({{{0, 0, 0}}});
    spawner->gameObject().setActive(true);
    // Long enough for the loop to try at about 0, 3 and 6 seconds with both lists empty.
    runFor(7);
    EXPECT_EQ(spawned(), 0u);
    spawner->waypointVariants = {g};
    spawner->SpawnCharacter();  // still no templates
    EXPECT_EQ(spawned(), 0u);
    EXPECT_TRUE(warnings.empty());

    // From here each list has one entry, so the random choice can only be index 0 and each call
    // reaches exactly one of the three warnings, in the order checked below.
    spawner->characterPrefabs = {engine::TemplateRef{}};
    spawner->SpawnCharacter();
    spawner->characterPrefabs = {ref("templates/A.json")};
    spawner->waypointVariants = {engine::Handle<WaypointManager>()};
    spawner->SpawnCharacter();
    test_support::writeFile(dir.path() / "templates" / "plain.json", R"({"name": "Plain"})");
    spawner->characterPrefabs = {ref("templates/plain.json")};
    spawner->waypointVariants = {g};
    spawner->SpawnCharacter();
    // One frame lets the removal of the copy finish. The loop's next turn is not due until about 9
    // seconds, so it adds no fourth warning.
    frames(1);
    EXPECT_EQ(spawned(), 0u);
    EXPECT_EQ(w.find("Plain"), nullptr);  // the copy without an agent is taken away again
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "CharacterSpawner on \"Spawner\": characterPrefabs[0] is missing; nothing spawned");
    EXPECT_EQ(warnings[1], "CharacterSpawner on \"Spawner\": waypointVariants[0] is missing; nothing spawned");
    EXPECT_EQ(warnings[2],
              "CharacterSpawner on \"Spawner\": template templates/plain.json has no WaypointAgent on its root; nothing spawned");
}

}  // namespace
}  // namespace parkour::test
