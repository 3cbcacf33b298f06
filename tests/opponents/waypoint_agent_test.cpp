#include <cmath>

#include "agent_fixture.hpp"

namespace parkour::test {
namespace {

using test_support::kFrame;

TEST(ChooseMovement, DeclaredTypesStandAndNoneDecidesFromTheGeometry) {
    const glm::vec3 at(0, 0, 0);
    struct Case {
        MovementType declared;
        glm::vec3 target;
        MovementType expected;
    } cases[] = {
        {MovementType::None, {0.1f, 3, 0}, MovementType::Climb},   // almost straight above
        {MovementType::None, {2, 3, 0}, MovementType::Jump},       // to the side and above
        {MovementType::None, {2, 0.4f, 0}, MovementType::Walk},    // small height difference
        {MovementType::None, {0.1f, 0.1f, 0}, MovementType::Walk}, // above, but not by 0.2
        {MovementType::None, {0, -3, 0}, MovementType::Jump},      // straight below is a jump down
        {MovementType::None, {0, 0.6f, 0.19f}, MovementType::Climb},
        {MovementType::Walk, {0, 5, 0}, MovementType::Walk},
        {MovementType::Jump, {1, 0, 0}, MovementType::Jump},
        {MovementType::Climb, {4, 0, 0}, MovementType::Climb},
        {static_cast<MovementType>(7), {1, 0, 0}, MovementType::None},  // unknown: the node is skipped
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaypointAgent::ChooseMovement(c.declared, at, c.target), c.expected)
            << "declared " << int(c.declared) << " to " << c.target.x << "," << c.target.y << "," << c.target.z;
}

struct Legs : AgentWorld {
    // Runs until the animator's bool `name` has been true and is false again;
    // returns the game time it fell.
    double untilFalls(engine::Animator* a, const char* name, double limit = 20) {
        bool seen = a->getBool(name);
        while (w.time().time() < limit) {
            w.frame(kFrame);
            if (a->getBool(name)) seen = true;
            else if (seen) return w.time().time();
        }
        return -1;
    }
};

TEST_F(Legs, EveryJumpLastsItsDurationWhateverItsLength) {
    for (float length : {10.0f, 1.0f}) {
        SCOPED_TRACE(length);
        auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{length, 0, 0}, MovementType::Jump}}, "P" + std::to_string(int(length)));
        auto* a = agent({0, 0, 0}, g);
        double start = w.time().time();
        frames(1);
        auto* anim = a->animator.get();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->getBool("IsJumping"));
        double landed = untilFalls(anim, "IsJumping");
        EXPECT_GE(landed - start, 3.0);
        EXPECT_LE(landed - start, 3.0 + 2 * kFrame);
        // No final snap: ends on the target's ground position, a hair below its height.
        glm::vec3 p = a->transform().position();
        EXPECT_NEAR(p.x, length, 1e-4);
        EXPECT_LE(p.y, 0.0f);
        EXPECT_GT(p.y, -0.05f);
        w.destroy(&a->gameObject());
        w.destroy(&g->gameObject());
        frames(1);
    }
}

TEST_F(Legs, HalfwayThroughAJumpTheAgentIsJumpHeightAboveTheMidpoint) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{10, 1, 4}, MovementType::Jump}});
    auto* a = agent({0, 0, 0}, g);
    frames(90);  // 1.5 s of a 3 s jump, the first update in the starting frame
    glm::vec3 p = a->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 1e-3);
    EXPECT_NEAR(p.z, 2.0f, 1e-3);
    EXPECT_NEAR(p.y, 0.5f + 2.0f, 1e-3);
    EXPECT_FLOAT_EQ(a->animator->getFloat("WalkSpeed"), 0.0f);
}

TEST_F(Legs, AClimbStopsWithinReachOfTheTopWithoutSnappingOrDrifting) {
    auto* g = graph({{{1, 0, 1}, MovementType::Walk}, {{1.05f, 2, 1}, MovementType::None}});
    auto* a = agent({1, 0, 1}, g);
    frames(1);
    ASSERT_TRUE(a->animator->getBool("IsClimbing"));
    glm::quat before = a->transform().rotation();
    double done = untilFalls(a->animator.get(), "IsClimbing");
    EXPECT_NEAR(done, 1.9, 0.05);
    glm::vec3 p = a->transform().position();
    EXPECT_GE(p.y, 1.9f);
    EXPECT_LT(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    EXPECT_EQ(a->transform().rotation(), before);
}

TEST_F(Legs, AWalkEndsWithinReachOfItsTargetFacingIt) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{0, 0, -5.03f}, MovementType::Walk}, {{0, 0, -40}, MovementType::Walk}});
    auto* a = agent({0, 0, 0}, g);
    while (a->currentWaypointIndex < 2 && w.time().time() < 10) frames(1);
    ASSERT_EQ(a->currentWaypointIndex, 2);
    float d = glm::distance(a->transform().position(), glm::vec3(0, 0, -5.03f));
    EXPECT_LE(d, 0.1f);
    EXPECT_GT(d, 0.01f);  // not snapped onto the node
    // Turned towards -Z (forward is +Z) after a couple of seconds at rate 5.
    EXPECT_LT(a->transform().forward().z, -0.99f);
    EXPECT_FLOAT_EQ(a->animator->getFloat("WalkSpeed"), 3.0f);  // walking the next leg
}

TEST_F(Legs, AJumpOntoADeathNodeShowsDeathAndTheAgentGoesOn) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk},
                     {{3, 2, 0}, MovementType::Jump, true},
                     {{5, 2, 0}, MovementType::Walk},
                     {{8, 0, 0}, MovementType::Jump}});
    auto* a = agent({0, 0, 0}, g);
    runFor(3.1);
    EXPECT_TRUE(a->animator->getBool("Dead"));
    EXPECT_EQ(a->currentWaypointIndex, 2);  // walking on, dead
    runFor(1.0);
    EXPECT_EQ(a->currentWaypointIndex, 3);
    EXPECT_TRUE(a->animator->getBool("Dead"));  // a walk does not clear it
    runFor(3.0);
    EXPECT_FALSE(a->animator->getBool("Dead"));  // the next jump, onto a plain node, does
}

TEST_F(Legs, AtTheEndTheAgentFadesOutLeavesItsGraphAndIsDestroyed) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}});
    auto* a = agent({0, 0, 0}, g);
    engine::Handle<WaypointAgent> h(a);
    ASSERT_EQ(g->AgentQuantity(), 1);
    frames(1);
    auto* r = a->render.get();
    ASSERT_NE(r, nullptr);
    // Alpha starts from 1, not from the material's 0.3; red, green and blue stay.
    EXPECT_NEAR(r->material().color().a, 1.0f - 1.0f / 90.0f, 1e-4);
    EXPECT_FLOAT_EQ(r->material().color().g, 0.4f);
    EXPECT_FLOAT_EQ(r->sharedMaterial->color().a, 0.3f);  // the shared material is untouched
    frames(44);
    EXPECT_NEAR(r->material().color().a, 0.5f, 1e-3);
    frames(44);
    EXPECT_TRUE(h.alive());
    EXPECT_EQ(g->AgentQuantity(), 1);
    frames(3);
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(g->AgentQuantity(), 0);
    EXPECT_TRUE(g->agents.empty());
}

TEST_F(Legs, WithoutAFadeableLookTheAgentGoesAtOnce) {
    struct Case {
        bool look, color;
    } cases[] = {{false, false}, {true, false}};
    for (auto c : cases) {
        auto* g = graph({{{0, 0, 0}, MovementType::Walk}});
        engine::Handle<WaypointAgent> h(agent({0, 0, 0}, g, c.look, c.color));
        frames(1);
        EXPECT_FALSE(h.alive()) << "look " << c.look << " color " << c.color;
    }
}

TEST_F(Legs, LowFrameRatesStillArriveAndNormalRatesKeepTheFullStep) {
    // 1.0 units a frame at 3 fps would cross a 2.5-unit walk's target and come
    // back for ever; at 60 and 20 fps the step is shorter than the arrival
    // circle is wide and must not be cut.
    for (double fps : {60.0, 20.0, 3.0}) {
        SCOPED_TRACE(fps);
        // The last node: the fade that follows does not move the agent.
        auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{2.5f, 0, 0}, MovementType::Walk}},
                        "P" + std::to_string(int(fps)));
        auto* a = agent({0, 0, 0}, g);
        int n = 0;
        while (a->currentWaypointIndex < 2 && n++ < 400) w.frame(1.0 / fps);
        ASSERT_EQ(a->currentWaypointIndex, 2);
        float d = glm::distance(a->transform().position(), glm::vec3(2.5f, 0, 0));
        EXPECT_LE(d, 0.1f);
        if (fps >= 20) {
            EXPECT_GT(d, 0.0f);
        }
        w.destroy(&a->gameObject());
        frames(1);
    }
}

TEST_F(Legs, TimeScaleZeroFreezesEveryLeg) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{4, 3, 0}, MovementType::Jump}});
    auto* a = agent({0, 0, 0}, g);
    frames(30);
    glm::vec3 p = a->transform().position();
    w.time().setTimeScale(0);
    frames(120);
    EXPECT_EQ(a->transform().position(), p);
}

TEST_F(Legs, BadGraphsWarnAndNeverHang) {
    // An empty list: the agent stands where it is, and is not faded.
    auto* empty = graph({}, "Empty");
    engine::Handle<WaypointAgent> standing(agent({1, 0, 1}, empty));
    // A missing entry and a node listed twice: skipped and visited again.
    auto* odd = graph({{{0, 0, 0}, MovementType::Walk}, {{1, 0, 0}, MovementType::Walk}}, "Odd");
    odd->waypointNodes.insert(odd->waypointNodes.begin() + 1, engine::Handle<WaypointNode>());
    odd->waypointNodes.push_back(odd->waypointNodes[0]);
    engine::Handle<WaypointAgent> walker(agent({0, 0, 0}, odd));
    // A graph destroyed under a walking agent ends its path.
    auto* doomed = graph({{{0, 0, 0}, MovementType::Walk}, {{5, 0, 0}, MovementType::Walk}}, "Doomed");
    engine::Handle<WaypointAgent> orphan(agent({0, 0, 0}, doomed));
    frames(2);
    w.destroy(&doomed->gameObject());
    runFor(8);
    EXPECT_TRUE(standing.alive());
    EXPECT_EQ(standing->transform().position(), glm::vec3(1, 0, 1));
    EXPECT_FALSE(walker.alive());
    EXPECT_FALSE(orphan.alive());
    auto has = [&](const std::string& text) {
        for (auto& x : warnings)
            if (x.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("WaypointManager on \"Empty\": waypointNodes is empty"));
    EXPECT_TRUE(has("WaypointManager on \"Odd\": waypointNodes[1] is missing"));
    EXPECT_TRUE(has("WaypointManager on \"Odd\": waypointNodes[3] is node \"Odd/N0\" again"));
}

TEST_F(Legs, AZeroJumpDurationRunsNoUpdateAndTheAgentGoesOnFromWhereItWas) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{2, 2, 0}, MovementType::Jump}, {{2, 2, 30}, MovementType::Walk}});
    auto* a = agent({0, 0, 0}, g);
    a->jumpDuration = 0;
    frames(2);
    glm::vec3 p = a->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_LT(p.y, 0.1f);  // never put on the jump's node (2 m up): walking on from the start
    EXPECT_EQ(a->currentWaypointIndex, 2);
}

}  // namespace
}  // namespace parkour::test
