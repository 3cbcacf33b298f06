#pragma once
// Where a respawn puts the player: a position and a facing, and the object
// they were read from (a checkpoint or the level's start point).

#include <glm/glm.hpp>

#include "engine/core/game_object.hpp"

namespace parkour {

struct LevelPoint {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    engine::Handle<engine::GameObject> object;

    static LevelPoint of(engine::GameObject& o);
};

}  // namespace parkour
