/*
 * Prepares a fresh world for each level test and supplies the steps the tests are written in.
 * SetUp resets static state, starts recording the log and only then registers types and installs
 * scene loading, so warnings from those calls are caught too. A test then builds a floor, a player
 * and placed templates, and moves time on with frames() or runFor(). The recorded lines serve as
 * evidence: many tests end by requiring that problems is empty.
 */
#pragma once
// A world with every game type registered and the shipped data root, a floor
// and a player character built as the levels build theirs; level pieces are
// placed from the shipped templates, so the tests also prove the templates.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "app/scene_services.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/character/character_body.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/core/static_state.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/world/world.hpp"
#include "menu/character_skin.hpp"
#include "menu/character_skin_switcher.hpp"
#include "support/frame.hpp"

namespace parkour::test {

struct LevelWorld : ::testing::Test {
    engine::World w;
    std::vector<std::string> logs;      // every line logged, in order
    std::vector<std::string> problems;  // warnings and errors
    engine::GameObject* player = nullptr;
    engine::CharacterActor* actor = nullptr;
    engine::NormalMovement* movement = nullptr;

    void SetUp() override {
        // Static state outlives a single test in the same process, so it is reset here and again
        // in TearDown.
        engine::resetStatics();  // the remote flags and singletons as at launch
        w.makeCurrent();
        w.logger().setStderr(false);
        w.logger().addListener([this](engine::LogLevel l, std::string_view text, bool) {
            logs.emplace_back(text);
            if (l != engine::LogLevel::Log) problems.emplace_back(text);
        });
        app::registerAllTypes(w);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // scene loading.
        ASSERT_TRUE(app::installSceneLoading(w, engine::dataRoot()).ok());
    }
    void TearDown() override { engine::resetStatics(); }

    void floor() {
        engine::GameObject* g = w.createObject("Ground");
        // The box is 1 unit high and centred at -0.5, which puts its top at y = 0, where the tests
        // expect the feet.
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<engine::BoxCollider>()->size = {200, 1, 200};
    }

    // The player at `at` with a 0.8 × 1.8 body and a 6 u/s speed limit;
    // `dressed` gives it a skin whose animator has the "Die" and "Press" parameters.
    engine::GameObject* makePlayer(glm::vec3 at = {0, 0, 0}, bool dressed = false) {
        player = w.createObject("Player");
        player->setTag("Player");
        player->transform().setPosition(at);
        // The player stays inactive while it is put together, so its components first run with
        // size, mass, speed limit and the child "States" object in place.
        player->setActive(false);
        if (dressed) dress(player);
        auto* body = player->addComponent<engine::CharacterBody>();
        body->bodySize = {0.8f, 1.8f};
        body->mass = 70;
        actor = player->addComponent<engine::CharacterActor>();
        engine::GameObject* states = w.createObject("States", player);
        states->addComponent<engine::CharacterStateController>();
        movement = states->addComponent<engine::NormalMovement>();
        movement->baseSpeedLimit = 6;
        player->setActive(true);
        return player;
    }

    // These two stay null unless makePlayer was called with `dressed` set.
    engine::Animator* skinAnimator = nullptr;
    CharacterSkin* skin = nullptr;

    void dress(engine::GameObject* p) {
        engine::GameObject* look = w.createObject("Skin", p);
        skinAnimator = look->addComponent<engine::Animator>();
        // "Press" is a trigger and "Die" a bool; with one state and no transitions, both keep the
        // value the game code gave them until a test reads it.
        auto c = engine::parseAnimatorController(nlohmann::json::parse(R"({"name": "Police",
            "parameters": [{"name": "Die", "type": "bool"}, {"name": "Press", "type": "trigger"}],
            "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})"), "police controller");
        EXPECT_TRUE(c.ok());
        skinAnimator->setController(c.value());
        skin = look->addComponent<CharacterSkin>();
        skin->animator = skinAnimator;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "police_portrait";
        skin->sprite = sprite;
        auto* switcher = p->addComponent<CharacterSkinSwitcher>();
        switcher->characterSkins.emplace_back(skin);
    }

    engine::GameObject* place(const std::string& templatePath, glm::vec3 at = {0, 0, 0}) {
        auto r = engine::instantiate(w, templatePath, at, glm::quat(1, 0, 0, 0));
        // A failed placement is recorded and null is returned; the test does not stop here, so a
        // caller must not count on a usable object after a failure.
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
        return r.ok() ? r.value() : nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(test_support::kFrame);
    }
    void runFor(double seconds) {
        // Real time is used so that the loop also ends at time scale 0. The tiny margin absorbs
        // rounding: if the summed frames land a hair short of the end, no extra frame is run.
        const double end = w.time().realtimeSinceStartup() + seconds - 1e-9;
        while (w.time().realtimeSinceStartup() < end) w.frame(test_support::kFrame);
    }
    bool logged(const std::string& text) const {
        for (const auto& l : logs)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace parkour::test
