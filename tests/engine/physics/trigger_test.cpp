// Trigger and contact callbacks: order, both sides, leaving by moving,
// disabling and destroying, and callbacks that change the scene.

#include <gmock/gmock.h>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsTest, EnterAndStayOnTheFirstStepStayWhileInsideExitOnLeaving) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // The player starts at x = 5 and the zone ends at x = 1, so the first two frames must log
    // nothing.
    GameObject* player = ball("Player", {5, 0, 0});
    record(zone);
    record(player);
    frames(2);
    EXPECT_THAT(take(), IsEmpty());

    player->transform().setPosition({0, 0, 0});  // moved by game code
    frames(1);
    // One step finds the new overlap and sends enter to both sides, then stay to both sides, so
    // the first stay does not wait for the next frame.
    EXPECT_THAT(take(), ElementsAre("Zone enter Player", "Player enter Zone", "Zone stay Player", "Player stay Zone"));
    frames(2);
    EXPECT_THAT(take(), ElementsAre("Zone stay Player", "Player stay Zone", "Zone stay Player", "Player stay Zone"));

    player->transform().setPosition({5, 0, 0});
    frames(1);
    EXPECT_THAT(take(), ElementsAre("Zone exit Player", "Player exit Zone"));
    frames(2);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(PhysicsTest, MovingFromOneTriggerToAnotherExitsBeforeItEnters) {
    // B is created before A although the player starts in A. Events sent in creation order would
    // put B's enter first, so the expected log shows that exits come first whatever the creation
    // order.
    GameObject* b = box("B", {10, 0, 0}, {2, 2, 2}, true);
    GameObject* a = box("A", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* player = ball("Player", {0, 0, 0});
    record(a);
    record(b);
    frames(1);
    take();
    player->transform().setPosition({10, 0, 0});
    frames(1);
    EXPECT_THAT(take(), ElementsAre("A exit Player", "B enter Player", "B stay Player"));
}

TEST_F(PhysicsTest, AKinematicBodyMovedByItsTransformMeetsStaticTriggers) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* agent = ball("Agent", {-5, 0, 0});
    agent->getComponent<Rigidbody>()->isKinematic = true;
    record(zone);
    // The agent goes from x = -4 to x = 5 in steps of 1, through a zone that spans -1 to 1. How
    // many stays it gets depends on its radius, so the check asks only that an enter and an exit
    // are among the events.
    for (int i = 0; i < 10; ++i) {
        agent->transform().translate({1, 0, 0});
        frames(1);
    }
    EXPECT_THAT(take(), ::testing::IsSupersetOf({"Zone enter Agent", "Zone exit Agent"}));
}

TEST_F(PhysicsTest, ContactNeedsABodyOnOneSide) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    box("Wall", {0, 0, 0}, {1, 1, 1});  // static inside a static trigger
    record(zone);
    frames(3);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(PhysicsTest, EveryComponentOfBothObjectsHearsEvenDisabledOnesWithTheOthersTagAndLayer) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* player = ball("Player", {0, 0, 0});
    player->setTag("Player");
    player->setLayer(8);
    struct Seen : Component {
        std::string tag;
        // Starts at a value that differs from the expected 8, so a callback that never came fails
        // the check.
        int layer = -1;
        void onTriggerEnter(const Collider& o) override {
            tag = o.gameObject().tag();
            layer = o.gameObject().layer();
        }
    };
    auto* first = zone->addComponent<Seen>();
    auto* second = zone->addComponent<Seen>();
    second->setEnabled(false);
    frames(1);
    EXPECT_EQ(first->tag, "Player");
    EXPECT_EQ(first->layer, 8);
    EXPECT_EQ(second->tag, "Player") << "contact messages reach disabled components too";
}

// Each way of leaving a trigger without moving out of it.
struct Leaving {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; they get what they
    // need as arguments.
    void (*leave)(World&, GameObject* player);
    std::vector<std::string> expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Leaving& l, std::ostream* os) { *os << l.name; }

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeaveTest, TheTriggerGetsOneExitAndNothingAfter) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* player = ball("Player", {0, 0, 0});
    record(zone);
    record(player);
    frames(1);
    take();
    GetParam().leave(world, player);
    // Contacts still run in this frame while a destroy is pending, which is why the two destroyed
    // cases expect a stay before the exit.
    world.frame(kStep);  // a destroy takes effect at the end of this frame
    frames(2);
    EXPECT_EQ(take(), GetParam().expected);
}

// What the player hears depends on whether its object is still live: with just the collider
// disabled or destroyed it gets its own exit, but a deactivated or destroyed object hears nothing,
// and the zone alone logs the exit.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        // Disabled: both sides hear it at once; the player's components still live.
        Leaving{"collider_disabled",
                [](World&, GameObject* p) { p->getComponent<SphereCollider>()->setEnabled(false); },
                {"Zone exit Player", "Player exit Zone"}},
        Leaving{"object_deactivated", [](World&, GameObject* p) { p->setActive(false); },
                {"Zone exit Player"}},
        // Destroyed: its own components are already on their way out.
        Leaving{"object_destroyed", [](World& w, GameObject* p) { w.destroy(p); }, {"Zone stay Player", "Zone exit Player"}},
        Leaving{"collider_destroyed",
                [](World& w, GameObject* p) { w.destroy(p->getComponent<SphereCollider>()); },
                {"Zone stay Player", "Player stay Zone", "Zone exit Player", "Player exit Zone"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ACallbackThatDisablesTheOtherSideStopsItsCalls) {
    GameObject* pickup = box("Pickup", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* player = ball("Player", {0, 0, 0});
    // The pickup turns its own collider off when touched, as a skin offer does.
    struct OffOnTouch : Component {
        void onTriggerEnter(const Collider&) override { gameObject().getComponent<BoxCollider>()->setEnabled(false); }
    };
    pickup->addComponent<OffOnTouch>();
    record(pickup);
    record(player);
    frames(1);
    EXPECT_THAT(take(), ElementsAre("Pickup enter Player", "Player enter Pickup", "Pickup exit Player", "Player exit Pickup"))
        << "the enter under way reaches both sides, the stays are dropped, the exit follows";
    frames(2);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(PhysicsTest, ACallbackThatDestroysBothObjectsIsSafe) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    ball("Player", {0, 0, 0});
    struct Boom : Component {
        void onTriggerEnter(const Collider& o) override {
            // Both destroys wait for the end of the frame, so this component is still alive for
            // the second call.
            world().destroy(&o.gameObject());
            world().destroy(&gameObject());
        }
    };
    zone->addComponent<Boom>();
    frames(3);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(PhysicsTest, CollisionEnterOnceWhenABodyLandsWithTheOthersBody) {
    GameObject* ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* rock = ball("Rock", {0, 2, 0}, 0.5f, true);
    record(ground);
    struct Landing : Component {
        // A marker that is neither null nor a real body: a null after the run proves that the
        // callback wrote it. It must not be dereferenced.
        Rigidbody* otherBody = reinterpret_cast<Rigidbody*>(1);
        glm::vec3 normal{0.0f};
        int hits = 0;
        void onCollisionEnter(const Collision& c) override {
            otherBody = c.rigidbody;
            normal = c.normal;
            ++hits;
        }
    };
    auto* landing = rock->addComponent<Landing>();
    // Gives the rock time to fall from y = 2 to its rest at 0.5, its radius above the ground's top
    // at 0, and to lie there, so a repeated hit would show.
    frames(100);
    EXPECT_THAT(take(), ElementsAre("Ground hit Rock"));
    EXPECT_EQ(landing->hits, 1);
    EXPECT_EQ(landing->otherBody, nullptr) << "the ground has no body";
    EXPECT_GT(landing->normal.y, 0.9f) << "the normal points from the ground up to the rock";
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f) << "the rock rests on the ground";
}

TEST_F(PhysicsTest, TimeScaleZeroStopsPhysics) {
    GameObject* rock = ball("Rock", {0, 10, 0}, 0.5f, true);
    world.time().setTimeScale(0);
    frames(10);
    // Exact equality is meant: at scale zero not even a tiny part of a step may be applied.
    EXPECT_EQ(rock->transform().position().y, 10.0f);
    world.time().setTimeScale(1);
    // One frame at normal scale must move the rock, which shows that it was able to fall all
    // along.
    frames(1);
    EXPECT_LT(rock->transform().position().y, 10.0f);
}

}  // namespace
}  // namespace physics_test
