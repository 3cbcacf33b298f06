// Rigid bodies: the four force modes, gravity, drag, kinematic bodies.

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

// One row of the table below: a mode and the speed it should give. The name labels the case in
// test output.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVx;  // after one 0.02 s step, mass 2, 10 units of "force" along x
};
// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, VelocityAfterOneStep) {
    GameObject* o = ball("Body", {0, 0, 0});
    auto* rb = o->getComponent<Rigidbody>();
    // A mass other than 1 is what separates the modes that divide by it from those that do not.
    rb->mass = 2;
    frames(1);  // built
    rb->addForce({10, 0, 0}, GetParam().mode);
    frames(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-5f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    frames(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-5f) << "a force lasts one step; the body coasts on";
}

// Force and Impulse divide by the mass; Force and Acceleration scale with the step. For 10 units
// this gives 0.1, 0.2, 5 and 10, so no two modes can be mixed up unnoticed.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesBeforeTheFirstStepAreKept) {
    GameObject* o = ball("Body", {0, 0, 0});
    auto* rb = o->getComponent<Rigidbody>();
    // No frame has run yet, so both calls have to be held until the first step. With the expected
    // mass of 1, they add up to 3 + 1 = 4.
    rb->addForce({0, 0, 3}, ForceMode::VelocityChange);
    rb->addForce({0, 0, 50}, ForceMode::Force);
    frames(1);
    EXPECT_NEAR(rb->velocity().z, 3.0f + 50.0f * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, GravityDragAndKinematic) {
    GameObject* falling = ball("Falling", {0, 0, 0}, 0.5f, true);
    GameObject* dragged = ball("Dragged", {10, 0, 0});
    GameObject* kinematic = ball("Kinematic", {20, 0, 0});
    auto* drag = dragged->getComponent<Rigidbody>();
    drag->drag = 5;
    drag->setVelocity({1, 0, 0});
    auto* kin = kinematic->getComponent<Rigidbody>();
    // Set before the first frame, so the body is kinematic from the start, and the impulse comes
    // only after it has been through a step.
    kin->isKinematic = true;
    frames(1);
    kin->addForce({100, 0, 0}, ForceMode::Impulse);
    frames(1);

    // Two steps have run: 9.81 * 0.04 is about 0.39 downwards. The dragged body keeps 1 / 1.1²,
    // about 0.83, of its speed.
    EXPECT_NEAR(falling->getComponent<Rigidbody>()->velocity().y, -9.81f * 0.04f, 1e-4f);
    EXPECT_NEAR(drag->velocity().x, 1.0f / std::pow(1.0f + 5 * 0.02f, 2.0f), 1e-4f) << "two steps of v / (1 + drag dt)";
    EXPECT_EQ(kinematic->transform().position(), glm::vec3(20, 0, 0)) << "forces do not move a kinematic body";

    // Switched off at run time, as a preview does with a character copy.
    auto* rb = falling->getComponent<Rigidbody>();
    rb->useGravity = false;
    // The body is already falling here. Gravity off alone would let it coast on, so the exact
    // position check needs the kinematic flag to hold it still.
    rb->isKinematic = true;
    glm::vec3 at = falling->transform().position();
    frames(5);
    EXPECT_EQ(falling->transform().position(), at);
}

TEST_F(PhysicsTest, ADisabledBodyKeepsItsVelocityAndTheTransformFollowsTheBody) {
    GameObject* o = ball("Body", {0, 0, 0});
    auto* rb = o->getComponent<Rigidbody>();
    rb->setVelocity({0, 0, 5});
    frames(10);
    EXPECT_NEAR(o->transform().position().z, 1.0f, 1e-4f);
    // Ten steps at 5 units/s cover 1 unit. The velocity is not set again after the body is
    // enabled, so the second unit shows that it was kept meanwhile.
    rb->setEnabled(false);
    frames(5);
    EXPECT_NEAR(o->transform().position().z, 1.0f, 1e-4f) << "a disabled body does not move";
    rb->setEnabled(true);
    frames(10);
    EXPECT_NEAR(o->transform().position().z, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Values that no scene file can hold but code can set: nothing crashes, the
// rest of the world goes on.
TEST_F(PhysicsTest, NonFiniteValuesFromCodeAreKeptOutOfThePhysics) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* lost = ball("Lost", {0, 0, 0});
    GameObject* odd = box("Odd", {5, 0, 0}, {1, 1, 1});
    GameObject* rock = ball("Rock", {10, 3, 0}, 0.5f, true);
    box("Ground", {10, -0.5f, 0}, {4, 1, 4});
    // One good frame first, so the bad values reach bodies and shapes that are already in the
    // simulation.
    frames(1);
    lost->getComponent<Rigidbody>()->addForce({nan, 0, 0}, ForceMode::Impulse);
    lost->getComponent<Rigidbody>()->setVelocity({inf, 0, 0});
    odd->getComponent<BoxCollider>()->size = {nan, -1, inf};
    // The size is a plain field; refresh is called after writing it so that the collider takes up
    // the odd values.
    odd->getComponent<BoxCollider>()->refresh();
    lost->transform().setPosition({nan, 0, 0});
    // The rock needs about 0.71 s to drop 2.5 units, or 36 steps, and then rests with its centre
    // one radius above the ground.
    frames(60);
    EXPECT_EQ(rock->getComponent<Rigidbody>()->velocity().x, 0.0f);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f) << "the rest of the world went on";
    EXPECT_TRUE(std::isfinite(lost->getComponent<Rigidbody>()->velocity().x));
    // Queries have to survive the bad values as well: the ray must still find the rock.
    auto hit = physics.raycast(Ray{{10, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, rock);
}

TEST_F(PhysicsTest, AStepAskedForInsideAStepIsRefused) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    ball("Player", {0, 0, 0});
    // Calls step from inside a callback that step itself delivers. If the inner call ran, it would
    // deliver another stay and recurse; since it is refused, three frames give exactly three
    // stays, the first in the same step as the enter.
    struct Nested : Component {
        PhysicsWorld* physics = nullptr;
        int stays = 0;
        void onTriggerStay(const Collider&) override {
            ++stays;
            physics->step(0.02);
        }
    };
    auto* nested = zone->addComponent<Nested>();
    nested->physics = &physics;
    frames(3);
    EXPECT_EQ(nested->stays, 3);
}

}  // namespace
}  // namespace physics_test
