// A steady physics frame allocates nothing: bodies at rest in triggers, a
// character running, callbacks delivered. Counted by this program's replaced
// global operator new.

#include "counting_new.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

struct CountCalls : Component {
    // Enter and stay share one counter, so a ball that stays in its zone adds one call per step,
    // whichever callback delivers it.
    long long calls = 0;
    void onTriggerEnter(const Collider&) override { ++calls; }
    void onTriggerStay(const Collider&) override { ++calls; }
};

TEST_F(PhysicsTest, ASteadyPhysicsFrameAllocatesNothing) {
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 20; ++i) {
        // The balls are 2 units apart and a zone reaches 0.75 to each side of its own ball, so no
        // zone touches the neighbouring ball and the calls per step stay countable.
        glm::vec3 at(static_cast<float>(i) * 2.0f, 0.5f, 0);
        ball("Ball" + std::to_string(i), at, 0.5f, true);
        box("Zone" + std::to_string(i), at, {1.5f, 1.5f, 1.5f}, true)->addComponent<CountCalls>();
    }
    auto* stick = world.createObject("Stick")->addComponent<FloatingJoystick>();
    GameObject* player = world.createObject("Player");
    player->transform().setPosition({0, 0, -10});
    auto* actor = player->addComponent<CharacterActor>();
    actor->joystick = stick;
    GameObject* states = world.createObject("States", player);
    states->addComponent<CharacterStateController>();
    states->addComponent<NormalMovement>();
    // The stick is held before the settling frames, so the character is already running when
    // counting starts.
    stick->hold({1, 0});
    frames(60);  // everything settled and every buffer at its size

    // Called before counting begins and after it ends, because collecting the components into a
    // list may itself allocate.
    auto calls = [&] {
        long long n = 0;
        for (auto* c : world.findObjectsOfType<CountCalls>()) n += c->calls;
        return n;
    };
    const long long callsBefore = calls();
    alloc_test::beginCounting();
    for (int i = 0; i < 300; ++i) world.frame(kStep);
    EXPECT_EQ(alloc_test::endCounting(), 0);
    // Twenty zones with one call each over 300 steps make 6000. A lower figure would mean that the
    // quiet frames had skipped callback work.
    EXPECT_EQ(calls() - callsBefore, 20 * 300) << "every ball stayed in its zone every step";
}

}  // namespace
}  // namespace physics_test
