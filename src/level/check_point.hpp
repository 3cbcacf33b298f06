#pragma once
// One checkpoint volume along a course. When an object tagged `playerTag`
// enters, it reports itself to the level's CheckPointManager, which decides
// whether it counts (only forwards in course order).
//
// Scene fields: playerTag, particle (optional effect played when taken),
// arrow (optional marker shown while this checkpoint is the next goal).

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render_model/particle_effect.hpp"

namespace parkour {

class CheckPoint : public engine::Component {
public:
    std::string playerTag = "Player";
    engine::Handle<engine::ParticleEffect> particle;
    engine::Handle<engine::GameObject> arrow;

    void onTriggerEnter(const engine::Collider& other) override;
};

}  // namespace parkour
