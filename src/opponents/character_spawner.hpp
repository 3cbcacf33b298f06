#pragma once
// Keeps a level populated: from before its first frame, and then every
// `spawnFrequency` seconds of game time, it copies one random agent template
// onto one random graph (template first, then graph), at the graph's first
// node, and registers the agent there. No cap: agents leave on their own.
//
// Scene fields: "characterPrefabs" (agent templates), "waypointVariants"
// (graphs), "spawnFrequency".

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/template_ref.hpp"
#include "opponents/waypoint_manager.hpp"

namespace parkour {

class CharacterSpawner : public engine::Component {
public:
    std::vector<engine::TemplateRef> characterPrefabs;
    std::vector<engine::Handle<WaypointManager>> waypointVariants;
    float spawnFrequency = 3;

    void SpawnCharacter();

    void start() override;

private:
    engine::Routine SpawnCharacters();
    void warn(const std::string& what);
};

}  // namespace parkour
