#pragma once
// A volume that blows the player along `direction`'s forward axis: every
// physics step while the player is inside, strength × the step length is
// added to its rigid body with `forceMode`. The direction is read each step,
// so a turning object turns the wind. One body at a time: a second tagged
// object entering takes the place of the first, and any tagged object
// leaving stops the wind.
//
// Scene fields: playerTag, direction (object), strength, forceMode
// (Force, Acceleration, Impulse, VelocityChange; default VelocityChange, where
// strength reads as units/s² of push). The character's own ground grip
// (50 u/s²) and air control (15 u/s²) pull against it, so a wind weaker than
// the grip is felt only in the air. Read by QA: rb.

#include <string>

#include "engine/core/component.hpp"
#include "engine/physics/force_mode.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {
class GameObject;
}

namespace parkour {

class WindForceZone : public engine::Component {
public:
    std::string playerTag = "Player";
    engine::Handle<engine::GameObject> direction;
    float strength = 10;
    engine::ForceMode forceMode = engine::ForceMode::VelocityChange;
    engine::Handle<engine::Rigidbody> rb;

    void fixedUpdate() override;
    void onTriggerEnter(const engine::Collider& other) override;
    void onTriggerExit(const engine::Collider& other) override;

private:
    bool warned_ = false;
};

}  // namespace parkour
