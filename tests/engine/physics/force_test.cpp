// Rigid bodies: the four force modes, gravity, drag, kinematic bodies.

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVx;  // after one 0.02 s step, mass 2, 10 units of "force" along x
};
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, VelocityAfterOneStep) {
    GameObject* o = ball("Body", {0, 0, 0});
    auto* rb = o->getComponent<Rigidbody>();
    rb->mass = 2;
    frames(1);  // built
    rb->addForce({10, 0, 0}, GetParam().mode);
    frames(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-5f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    frames(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-5f) << "a force lasts one step; the body coasts on";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesBeforeTheFirstStepAreKept) {
    GameObject* o = ball("Body", {0, 0, 0});
    auto* rb = o->getComponent<Rigidbody>();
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
    kin->isKinematic = true;
    frames(1);
    kin->addForce({100, 0, 0}, ForceMode::Impulse);
    frames(1);

    EXPECT_NEAR(falling->getComponent<Rigidbody>()->velocity().y, -9.81f * 0.04f, 1e-4f);
    EXPECT_NEAR(drag->velocity().x, 1.0f / std::pow(1.0f + 5 * 0.02f, 2.0f), 1e-4f) << "two steps of v / (1 + drag dt)";
    EXPECT_EQ(kinematic->transform().position(), glm::vec3(20, 0, 0)) << "forces do not move a kinematic body";

    // Switched off at run time, as a preview does with a character copy.
    auto* rb = falling->getComponent<Rigidbody>();
    rb->useGravity = false;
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
    rb->setEnabled(false);
    frames(5);
    EXPECT_NEAR(o->transform().position().z, 1.0f, 1e-4f) << "a disabled body does not move";
    rb->setEnabled(true);
    frames(10);
    EXPECT_NEAR(o->transform().position().z, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
