#pragma once
// The player's rocket. It removes itself 5 s (game time) after its first
// frame. Its trigger touching an object on the "Enemy" layer deals `damage`
// to that object's Health, plays the explosion sound, leaves a copy of
// `hitParticlePrefab` where the rocket was (removed 3 s later) and, when an
// `explodeEffect` is set and the hit took the target to 0, plays the big
// explosion with a copy of `explodeEffect` on the target (also 3 s); then the
// rocket is gone. Anything on another layer is flown through.
//
// Scene fields: "damage" (10), "hitParticlePrefab", "explodeEffect".

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/scene/template_ref.hpp"

namespace parkour {

class Missile : public engine::Component {
public:
    static constexpr double kLifeSeconds = 5;
    static constexpr double kEffectSeconds = 3;

    float damage = 10;
    engine::TemplateRef hitParticlePrefab;
    engine::TemplateRef explodeEffect;

    void start() override;
    void onTriggerEnter(const engine::Collider& other) override;

private:
    void spawnEffect(const engine::TemplateRef& effect, glm::vec3 at, const char* field);
    // A rocket explodes once, even when it meets two targets in one step.
    bool exploded_ = false;
};

}  // namespace parkour
