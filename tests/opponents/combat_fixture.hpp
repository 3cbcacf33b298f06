#pragma once
// A world with physics for the combat pieces: a player body tagged "Player"
// with its normal-movement state, opponents built in code, and time run in
// 60 fps frames.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/world/world.hpp"
#include "support/frame.hpp"
#include "support/warnings.hpp"

namespace parkour::test {

// Triggers "Punch" and "Kick", push trigger "Attack", the laser's bool "Attacking".
inline engine::AnimatorControllerRef fighterController() {
    static const char* kJson = R"({"name": "Fighter",
        "parameters": [{"name": "Punch", "type": "trigger"}, {"name": "Kick", "type": "trigger"},
                       {"name": "Attack", "type": "trigger"}, {"name": "Attacking", "type": "bool"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    auto r = engine::parseAnimatorController(nlohmann::json::parse(kJson), "fighter controller");
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : nullptr;
}

struct CombatWorld : ::testing::Test {
    engine::World w;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(w);
    std::vector<std::string> warnings;
    engine::GameObject* player = nullptr;
    engine::NormalMovement* movement = nullptr;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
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
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(test_support::kFrame);
    }
    void runFor(double seconds) {
        double end = w.time().time() + seconds - 1e-9;
        while (w.time().time() < end) w.frame(test_support::kFrame);
    }
    void runUntil(double time) { runFor(time - w.time().time()); }
    double now() const { return w.time().time(); }
};

}  // namespace parkour::test
