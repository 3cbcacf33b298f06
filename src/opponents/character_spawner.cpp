/*
 * Runs one endless routine that spawns an agent, waits, and spawns again. A pass picks a template
 * and a graph at random, creates the copy at the graph's first node, hands it the graph and then
 * registers it there. A pass that fails logs a warning, or just returns when either list is empty,
 * and the next one tries anew.
 */
#include "opponents/character_spawner.hpp"

#include "engine/world/world.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/instantiate.hpp"
#include "opponents/waypoint_agent.hpp"

namespace parkour {

void CharacterSpawner::start() { startRoutine(SpawnCharacters()); }

engine::Routine CharacterSpawner::SpawnCharacters() {
    while (true) {
        SpawnCharacter();
        co_await engine::WaitForSeconds(spawnFrequency);
    }
}

void CharacterSpawner::warn(const std::string& what) {
    world().logger().warning("CharacterSpawner on \"" + gameObject().path() + "\": " + what + "; nothing spawned");
}

void CharacterSpawner::SpawnCharacter() {
    if (characterPrefabs.empty() || waypointVariants.empty()) return;
    auto& random = world().random();
    // The indexing below relies on range leaving out its upper bound: three templates give 0, 1 or
    // 2.
    int t = random.range(0, static_cast<int>(characterPrefabs.size()));
    int g = random.range(0, static_cast<int>(waypointVariants.size()));
    const engine::TemplateRef& prefab = characterPrefabs[static_cast<std::size_t>(t)];
    WaypointManager* graph = waypointVariants[static_cast<std::size_t>(g)].get();
    if (!prefab) return warn("characterPrefabs[" + std::to_string(t) + "] is missing");
    if (!graph) return warn("waypointVariants[" + std::to_string(g) + "] is missing");
    auto made = engine::instantiate(world(), prefab, graph->GetNodePosition(0), glm::quat(1, 0, 0, 0));
    if (!made) return warn("template " + prefab.path + ": " + made.error().message);
    engine::GameObject* copy = made.value();
    auto* agent = copy->getComponent<WaypointAgent>();
    if (!agent) {
        // The copy is already in the world here, so it is destroyed rather than left standing with
        // nothing to move it.
        world().destroy(copy);
        return warn("template " + prefab.path + " has no WaypointAgent on its root");
    }
    // Before the copy's start, which is where it begins to follow the graph.
    agent->SetWaypointManager(graph);
    graph->AddEntity(copy);
}

}  // namespace parkour
