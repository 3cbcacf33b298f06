#pragma once
// Sits on the player: touching a volume tagged "Lava" while alive leaves a
// copy of the level manager's lavaDeathParticle where the player is, so the
// death reads at a glance. It does not kill: the lava volume's own scene
// events call LevelManager.PlayerDead, in the same physics step and in
// whichever order the two volumes were registered; a contact in a later step
// while the player is still dead leaves nothing. The copies stay for the
// level's life.
//
// No scene fields; it reads LevelManager.instance.

#include "engine/core/component.hpp"

namespace parkour {

class LavaDetector : public engine::Component {
public:
    static constexpr const char* kLavaTag = "Lava";

    void onTriggerEnter(const engine::Collider& other) override;
};

}  // namespace parkour
