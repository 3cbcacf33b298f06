#pragma once
// A world with physics for the combat pieces: a player body tagged "Player"
// with its normal-movement state, opponents built in code, and time run in
// 60 fps frames.

#include "engine/animation/animator.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "opponents/opponent_world.hpp"

namespace parkour::test {

// Triggers "Punch" and "Kick", push trigger "Attack", the laser's bool "Attacking".
inline engine::AnimatorControllerRef fighterController() {
    return controllerFrom(R"({"name": "Fighter",
        "parameters": [{"name": "Punch", "type": "trigger"}, {"name": "Kick", "type": "trigger"},
                       {"name": "Attack", "type": "trigger"}, {"name": "Attacking", "type": "bool"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})",
                          "fighter controller");
}

struct CombatWorld : OpponentWorld {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(w);
    engine::GameObject* player = nullptr;
    engine::NormalMovement* movement = nullptr;

    void SetUp() override {
        OpponentWorld::SetUp();
        physics.setGravity({0, 0, 0});
        player = w.createObject("Player");
        player->setTag("Player");
        player->setLayer(8);
        auto* rb = player->addComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->freezeRotation = true;
        player->addComponent<engine::SphereCollider>()->radius = 0.4f;
        movement = w.createObject("States", player)->addComponent<engine::NormalMovement>();
        movement->baseSpeedLimit = 6;
    }

    engine::Animator* animatorOn(engine::GameObject* o) {
        auto* a = o->addComponent<engine::Animator>();
        a->setController(fighterController());
        return a;
    }
};

}  // namespace parkour::test
