// Two runs with the same inputs end with the same positions, to the last bit.

#include <cstring>

#include "engine/character/character_actor.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/platform/random.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

// A pile of boxes and balls dropped on the ground among triggers, and a
// character running through them; returns every object's final position.
std::vector<glm::vec3> run(std::uint64_t seed) {
    // Each run has a world of its own, seeded before the first draw, so nothing carries over from
    // the run before.
    World world;
    world.random().reseed(seed);
    Random& rnd = world.random();
    GameObject* ground = world.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {40, 1, 40};
    for (int i = 0; i < 40; ++i) {
        GameObject* o = world.createObject("Body" + std::to_string(i));
        // Values in a braced list are evaluated left to right, so the draws go to x, y and z in a
        // fixed order. Adding, removing or moving a draw shifts all values after it.
        o->transform().setPosition({rnd.range(-3.0f, 3.0f), rnd.range(1.0f, 8.0f), rnd.range(-3.0f, 3.0f)});
        o->transform().setEulerAngles({rnd.range(0.0f, 90.0f), rnd.range(0.0f, 90.0f), 0});
        o->addComponent<Rigidbody>();
        // Odd bodies are cubes, since a single draw fills all three sides; even ones are spheres.
        if (i % 2)
            o->addComponent<BoxCollider>()->size = glm::vec3(rnd.range(0.3f, 1.0f));
        else
            o->addComponent<SphereCollider>()->radius = rnd.range(0.2f, 0.6f);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* t = world.createObject("Zone" + std::to_string(i));
        t->transform().setPosition({rnd.range(-4.0f, 4.0f), 0.5f, rnd.range(-4.0f, 4.0f)});
        auto* c = t->addComponent<BoxCollider>();
        c->isTrigger = true;
    }
    auto* stick = world.createObject("Stick")->addComponent<FloatingJoystick>();
    GameObject* player = world.createObject("Player");
    player->transform().setPosition({-6, 0, -6});
    auto* actor = player->addComponent<CharacterActor>();
    actor->joystick = stick;
    GameObject* states = world.createObject("States", player);
    states->addComponent<CharacterStateController>();
    states->addComponent<NormalMovement>();

    // Input is tied to the frame number and not to a clock, so both runs get it at the same
    // moment: the stick at 0.5 s, the jump at about 3.3 s of 5 s.
    for (int f = 0; f < 300; ++f) {
        if (f == 30) stick->hold({0.7f, 0.7f});
        if (f == 200) actor->jump();
        world.frame(1.0 / 60.0);
    }
    std::vector<glm::vec3> out;
    for (GameObject* r : world.rootObjects()) out.push_back(r->transform().position());
    return out;
}

TEST(PhysicsDeterminism, SameInputsSamePositionsToTheLastBit) {
    auto a = run(7);
    auto b = run(7);
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats, as it tells 0.0 from -0.0. The sizes are
    // checked first because the length is taken from one vector only.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)), 0);
    auto c = run(8);
    // Another seed changes values but not the number of objects, so the length of the first run
    // fits this one too.
    EXPECT_NE(std::memcmp(a.data(), c.data(), a.size() * sizeof(glm::vec3)), 0) << "the seed matters, so the pile moved";
}

}  // namespace
}  // namespace physics_test
