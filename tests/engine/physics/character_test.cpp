// The character controller: teleport, facing, resize with the feet kept,
// the speed limit, ground, gravity and jump, input and the animator hook.

#include "engine/character/animator_source.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/character/character_body.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/character/normal_movement.hpp"
#include "physics_fixture.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.hpp"

namespace physics_test {
namespace {

// Each case starts with a character that has already stood for five steps on a slab whose top is
// at y = 0. The actor sits on the player, while the state controller and the movement sit on its
// child object, so the cases steer the character through the stick or the keys and change its
// limits through the movement pointer.
class CharacterTest : public PhysicsTest {
protected:
    GameObject* player = nullptr;
    CharacterActor* actor = nullptr;
    NormalMovement* movement = nullptr;
    FloatingJoystick* stick = nullptr;

    void SetUp() override {
        box("Ground", {0, -0.5f, 0}, {100, 1, 100});
        stick = world.createObject("Joystick")->addComponent<FloatingJoystick>();
        player = world.createObject("Player");
        actor = player->addComponent<CharacterActor>();
        actor->joystick = stick;
        GameObject* states = world.createObject("States", player);
        states->addComponent<CharacterStateController>();
        movement = states->addComponent<NormalMovement>();
        // The first case reads the grounded flag and the current state without running a frame of
        // its own, so both have to be settled by these steps.
        frames(5);
    }
    glm::vec3 feet() const { return player->transform().position(); }
    // Leaves out y, so falling or jumping does not count as running: a velocity of (3, 8, 4) gives
    // 5.
    float planarSpeed() const {
        glm::vec3 v = actor->velocity();
        return std::hypot(v.x, v.z);
    }
};

TEST_F(CharacterTest, StandsOnTheGroundWithItsBodySetUp) {
    EXPECT_TRUE(actor->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 1e-3f);
    auto* capsule = player->getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->center, glm::vec3(0, 1, 0)) << "origin at the feet";
    EXPECT_FALSE(player->getComponent<Rigidbody>()->useGravity) << "the movement state applies gravity";
    // Nothing in the setup picks a state; the controller has to find the movement on its own
    // object and make it current.
    EXPECT_EQ(actor->stateController()->currentState(), movement);
    EXPECT_EQ(actor->stateController()->getState<NormalMovement>(), movement);
}

TEST_F(CharacterTest, HoldingTheStickRunsAtTheSpeedLimitAndFacesTheWay) {
    stick->hold({0, 1});
    // Fifty steps are one second. The bound on z below is loose because part of that second goes
    // into speeding up.
    frames(50);
    EXPECT_NEAR(planarSpeed(), movement->baseSpeedLimit, 0.05f);
    EXPECT_NEAR(actor->forward().z, 1.0f, 1e-4f);
    EXPECT_GT(feet().z, 4.0f);

    movement->setPlanarSpeedLimit(10);
    stick->hold({1, 0});
    frames(50);
    EXPECT_NEAR(planarSpeed(), 10.0f, 0.05f);
    EXPECT_NEAR(actor->forward().x, 1.0f, 1e-3f);

    // The stick is still held to the right here, so the stop comes from the limit alone. Resetting
    // the stick before the speed check would let missing input pass for it.
    movement->setPlanarSpeedLimit(0);  // what a death does
    frames(25);
    EXPECT_NEAR(planarSpeed(), 0.0f, 1e-4f);
    stick->reset();
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
    EXPECT_TRUE(actor->isGrounded());
}

TEST_F(CharacterTest, KeyboardMovesItWhenTheStickIsFree) {
    // A key stays down until it is set to false, so one call covers all 30 frames. The stick is
    // never held in this case.
    InputState::of(world).setKey(Key::Left, true);
    frames(30);
    EXPECT_LT(feet().x, -1.0f);
    EXPECT_NEAR(actor->forward().x, -1.0f, 1e-3f);
    InputState::of(world).setKey(Key::Left, false);
}

TEST_F(CharacterTest, JumpLeavesTheGroundRisesAndLandsAgain) {
    InputState::of(world).setKey(Key::Jump, true);
    frames(1);  // the press is seen this frame and acted on at the next step
    InputState::of(world).setKey(Key::Jump, false);
    frames(1);
    EXPECT_FALSE(actor->isGrounded());
    float top = 0;
    int airborne = 0;
    // The test on airborne forces at least one pass, and the cap of 100 steps (2 s) ends the loop
    // if the character never lands. The top is sampled once per step, so it can miss the exact
    // peak by a little.
    for (int i = 0; i < 100 && (airborne == 0 || !actor->isGrounded()); ++i, ++airborne) {
        frames(1);
        top = std::max(top, feet().y);
    }
    // v²/2g with the movement's numbers: 8² / 40 = 1.6.
    EXPECT_NEAR(top, 1.6f, 0.15f);
    EXPECT_TRUE(actor->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.02f);
    // At 20 units/s², a speed of 8 is used up in 0.4 s, and the way down takes as long: 0.8 / 0.02
    // = 40 steps. The two frames before the loop are not counted, which the tolerance of 4 has to
    // cover.
    EXPECT_NEAR(airborne, 40, 4) << "up and down at 20 units/s² take 0.8 s";
}

TEST_F(CharacterTest, FallsFromALedgeUnderTheMovementsGravity) {
    actor->teleport({0, 5, 0});
    frames(1);
    EXPECT_FALSE(actor->isGrounded());
    // A drop of 5 at 20 units/s² takes about 0.71 s, or 36 steps, so 60 leave time to land and
    // settle.
    frames(60);
    EXPECT_TRUE(actor->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.02f);
}

// After a drop the solver takes a while to push the capsule out of the roof
// it landed on; a jump pressed then, or a moment before the feet touch, must
// not be lost (a player chaining a landing into the next jump).
TEST_F(CharacterTest, AJumpPressedJustBeforeOrAfterALandingFromADropIsNotLost) {
    auto takesOff = [&] {
        float up = 0;
        for (int i = 0; i < 15; ++i, frames(1)) up = std::max(up, actor->velocity().y);
        return up;
    };
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "pressed a little before landing" : "pressed just after landing");
        actor->teleport({0, 3, 0});
        frames(2);
        while (!actor->isGrounded() && feet().y > (early ? 0.6f : -1.0f)) frames(1);
        if (!early) frames(3);  // on the roof, the solver still settling the capsule
        actor->jump();
        EXPECT_GT(takesOff(), 7.0f) << "took off at the jump speed";
        frames(60);
        ASSERT_TRUE(actor->isGrounded());
    }
    // A press long before the ground comes is forgotten, not saved up.
    actor->teleport({0, 6, 0});
    frames(2);
    actor->jump();
    frames(70);
    EXPECT_TRUE(actor->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.02f);
}

TEST_F(CharacterTest, TeleportMovesAndStopsItAndSetForwardTurnsIt) {
    stick->hold({0, 1});
    frames(20);
    // The stick is let go before the teleport; otherwise the frame after it would start the run
    // again and spoil the position checks.
    stick->reset();
    actor->teleport({20, 0, -3});
    // Position and velocity are read with no frame in between, so the teleport has to take effect
    // at once and not at the next step.
    EXPECT_EQ(feet(), glm::vec3(20, 0, -3));
    EXPECT_EQ(actor->velocity(), glm::vec3(0.0f));
    frames(1);
    EXPECT_NEAR(feet().x, 20.0f, 1e-3f);
    EXPECT_NEAR(feet().z, -3.0f, 0.05f);

    actor->setForward({-1, 5, 0});  // only the planar part counts
    EXPECT_NEAR(actor->forward().x, -1.0f, 1e-5f);
    EXPECT_NEAR(actor->forward().y, 0.0f, 1e-5f);
    actor->setForward({0, 1, 0});  // straight up has no planar part: ignored
    EXPECT_NEAR(actor->forward().x, -1.0f, 1e-5f);
    actor->teleport({std::nanf(""), 0, 0});
    // NaN equals nothing, so this exact comparison also fails if the bad x was written.
    EXPECT_EQ(feet().x, 20.0f) << "a non-finite teleport is refused";
}

TEST_F(CharacterTest, ResizeKeepsTheFeetWhereTheyAre) {
    const float before = feet().y;
    // The size is width and height: 0.5 wide gives a radius of 0.25, and 1 high puts the centre at
    // 0.5 above the feet.
    actor->setSize({0.5f, 1.0f});
    frames(10);
    auto* capsule = player->getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->radius, 0.25f);
    EXPECT_EQ(capsule->height, 1.0f);
    EXPECT_EQ(capsule->center.y, 0.5f);
    EXPECT_NEAR(feet().y, before, 1e-3f);
    EXPECT_TRUE(actor->isGrounded());
    // The head is lower now: a ray down from 1.5 meets it at 1.
    auto hit = physics.raycast(Ray{feet() + glm::vec3(0, 1.5f, 0), {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, player);
    EXPECT_NEAR(hit->distance, 0.5f, 0.01f);

    // Back to height 2, so that the next call has a known top to keep: it stays at 2, a height of
    // 1 hangs below it, and the feet end at 1.
    actor->setSize({1, 2});
    frames(10);
    EXPECT_NEAR(feet().y, before, 1e-3f);
    actor->setSize({1, 1}, SizeReference::Top);
    EXPECT_NEAR(feet().y, before + 1.0f, 1e-5f) << "the top stays, so the feet rise";
}

// The game's skin switcher, as the engine sees it.
class FakeSkins : public Component, public AnimatorSource {
public:
    // Counts the calls of currentAnimator, which is how the test sees that the actor asked again.
    int reads = 0;
    std::vector<std::function<void()>> listeners;
    // The interface makes this const, hence the cast to count. The handle returned is empty, so
    // the actor also has to cope with having no animator.
    Handle<Animator> currentAnimator() const override {
        ++const_cast<FakeSkins*>(this)->reads;
        return {};
    }
    void onAnimatorChanged(std::function<void()> l) override { listeners.push_back(std::move(l)); }
    void change() {
        for (auto& l : listeners) l();
    }
};

TEST(CharacterAnimator, ReadFromTheSwitcherOnItsObjectAndAgainOnEveryChange) {
    World world;
    GameObject* p = world.createObject("Player");
    auto* skins = p->addComponent<FakeSkins>();
    p->addComponent<CharacterActor>();
    world.frame(kStep);
    // The number of reads at start is not fixed, only that there is at least one; later checks
    // count from this baseline.
    const int atStart = skins->reads;
    EXPECT_GE(atStart, 1);
    ASSERT_EQ(skins->listeners.size(), 1u);
    skins->change();
    EXPECT_EQ(skins->reads, atStart + 1);
    // The fake keeps its listeners for good, so the callback outlives the actor and has to notice
    // by itself that the actor is gone. The frame after destroy lets the removal finish before the
    // next change.
    world.destroy(p->getComponent<CharacterActor>());
    world.frame(kStep);
    skins->change();  // the actor is gone: its listener does nothing
    EXPECT_EQ(skins->reads, atStart + 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// One skin whose animator plays the shipped police controller.
class OneSkin : public Component, public AnimatorSource {
public:
    Handle<Animator> animator;
    Handle<Animator> currentAnimator() const override { return animator; }
    void onAnimatorChanged(std::function<void()>) override {}
};

// The police controller follows the body: standing, running, in the air and landing.
TEST_F(CharacterTest, TheAnimatorFollowsRunningJumpingAndLanding) {
    std::ifstream in(std::string(PARKOUR_DATA_DIR) + "/animators/police.json");
    auto controller = parseAnimatorController(nlohmann::json::parse(in), "police.json");
    ASSERT_TRUE(controller) << controller.error().message;
    GameObject* p = world.createObject("Runner");
    auto* skin = p->addComponent<OneSkin>();
    auto* animator = world.createObject("Skin", p)->addComponent<Animator>();
    animator->setController(controller.value());
    skin->animator = Handle<Animator>(animator);
    auto* runner = p->addComponent<CharacterActor>();
    runner->joystick = stick;
    GameObject* states = world.createObject("States", p);
    states->addComponent<CharacterStateController>();
    states->addComponent<NormalMovement>();
    p->transform().setPosition({10, 0, 0});
    frames(10);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    stick->hold({0, 1});
    frames(30);
    EXPECT_EQ(animator->currentStateName(), "Run");
    InputState::of(world).setKey(Key::Jump, true);
    frames(2);
    InputState::of(world).setKey(Key::Jump, false);
    frames(3);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    frames(60);  // down again after 0.8 s
    EXPECT_TRUE(runner->isGrounded());
    EXPECT_EQ(animator->currentStateName(), "Run") << "landed and ran on";
    stick->reset();
    frames(60);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

}  // namespace
}  // namespace physics_test
