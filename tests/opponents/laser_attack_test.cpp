// The laser attacker: its range and view-angle tests, the attack loop's
// timeline (pause, wind-up with the aim fixed, the 0.25 s reach, the follow),
// the player's speed held at 0 during the beam and given back as saved when
// attacking was enabled, one loop however often it is enabled, and the
// player's speed given back when the attacker goes away mid-beam.

#include <cmath>

#include "combat_fixture.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "opponents/laser_attack_behaviour.hpp"

namespace parkour::test {
namespace {

// A point `distance` from the origin, `degrees` off +Z about the vertical.
glm::vec3 around(float distance, float degrees) {
    float r = degrees * 3.14159265f / 180;
    return {distance * std::sin(r), 0, distance * std::cos(r)};
}

struct Laser : CombatWorld {
    LaserAttackBehaviour* laser = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject* muzzle = nullptr;
    engine::GameObject* end = nullptr;
    engine::LineRenderer* line = nullptr;

    void SetUp() override {
        CombatWorld::SetUp();
        engine::GameObject* a = w.createObject("Plaza");
        a = w.createObject("LaserGuard", a);  // at the origin, facing +Z
        muzzle = w.createObject("Muzzle", a);
        muzzle->transform().setPosition({0, 1.5f, 0.5f});
        muzzle->setActive(false);
        end = w.createObject("BeamEnd");
        end->setActive(false);
        line = w.createObject("Beam")->addComponent<engine::LineRenderer>();
        line->setPositionCount(2);
        line->setEnabled(false);
        anim = animatorOn(a);
        laser = a->addComponent<LaserAttackBehaviour>();
        laser->laserStartPoint = muzzle;
        laser->laserEndPoint = end;
        laser->lineRenderer = line;
        laser->attacker = a;
        laser->target = player;
        laser->animator = anim;
        laser->normalMovement = movement;
        laser->minDelay = laser->maxDelay = 1;
        laser->range = 12;
        laser->laserFollowSpeed = 2;
        player->transform().setPosition(around(10, 40));
    }
    bool beamShown() const { return line->enabled() && end->activeSelf(); }
};

TEST_F(Laser, RangeAndViewAngleDecideWhoCanBeAttacked) {
    struct Case {
        glm::vec3 at;
        bool inRange, inView;
    } cases[] = {
        {around(10, 40), true, true},     {around(10, 50), true, false},  {around(10, -44), true, true},
        {around(13, 0), false, true},     {around(12, 0), true, true},    {around(5, 180), true, false},
        {{0, 0, 0}, true, true},          // on the attacker: straight ahead
        {{0, 10, 1}, true, false},        // the angle counts in 3D, not only on the ground
    };
    for (const Case& c : cases) {
        player->transform().setPosition(c.at);
        EXPECT_EQ(laser->IsInRange(), c.inRange) << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_EQ(laser->IsTargetInView(), c.inView) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
    laser->target = nullptr;
    EXPECT_FALSE(laser->IsInRange());
    EXPECT_FALSE(laser->IsTargetInView());
}

TEST_F(Laser, OneAttackPausesWindsUpReachesFollowsAndGivesTheSpeedBack) {
    laser->EnableAttacking();
    movement->setPlanarSpeedLimit(9);  // a boost after enabling: not what comes back
    const glm::vec3 aim = player->transform().position();

    runUntil(0.95);
    EXPECT_FALSE(anim->getBool("Attacking"));
    EXPECT_FALSE(muzzle->activeSelf());

    runUntil(1.02);  // the pause is over: wind-up, aim fixed where the player stood
    EXPECT_TRUE(anim->getBool("Attacking"));
    EXPECT_TRUE(muzzle->activeSelf());
    EXPECT_EQ(laser->laserFollowStartPoint, aim);
    player->transform().setPosition(aim + glm::vec3(1, 0, 0));  // moving away does not move the aim
    runUntil(1.98);
    EXPECT_FALSE(beamShown());
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 9);
    EXPECT_EQ(laser->laserFollowStartPoint, aim);

    runUntil(2.05);  // the beam reaches out from the muzzle; the player is held
    EXPECT_TRUE(beamShown());
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 0);
    EXPECT_EQ(line->getPosition(0), muzzle->transform().position());
    EXPECT_GT(glm::distance(end->transform().position(), aim), 0.5f);
    runUntil(2.26);  // reached the aim; the follow has begun
    EXPECT_LT(glm::distance(end->transform().position(), aim), 0.1f);
    EXPECT_EQ(line->getPosition(1), end->transform().position());

    runUntil(4);  // 1 unit at 2 units a second: on the player, and staying there
    EXPECT_EQ(end->transform().position(), player->transform().position());
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 0);
    player->transform().translate({0, 0, 1});
    frames(1);
    EXPECT_NEAR(glm::distance(end->transform().position(), player->transform().position()), 1 - 2.0f / 60, 1e-4);

    runUntil(5.2);  // 1 + 1 + 0.25 + 3 s
    EXPECT_TRUE(beamShown());
    runUntil(5.3);
    EXPECT_FALSE(beamShown());
    EXPECT_FALSE(anim->getBool("Attacking"));
    EXPECT_FALSE(muzzle->activeSelf());
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 6);  // saved when attacking was enabled

    runUntil(6.4);  // and again after the next pause
    EXPECT_TRUE(anim->getBool("Attacking"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Laser, EnablingTwiceRunsOneLoop) {
    laser->EnableAttacking();
    movement->setPlanarSpeedLimit(9);
    runUntil(0.5);
    laser->EnableAttacking();  // would save 9 and start a second loop, 0.5 s behind
    EXPECT_FLOAT_EQ(laser->ogSpeed, 6);
    runUntil(1.2);
    const glm::vec3 aim = laser->laserFollowStartPoint;
    player->transform().translate({2, 0, 0});
    runUntil(1.9);  // a second loop would have aimed again at 1.5
    EXPECT_EQ(laser->laserFollowStartPoint, aim);
}

TEST_F(Laser, ATargetOutOfViewOrRangeIsNeverAttacked) {
    for (glm::vec3 at : {around(10, 50), around(14, 0)}) {
        player->transform().setPosition(at);
        laser->active = false;
        laser->EnableAttacking();
        runFor(10);
        EXPECT_FALSE(anim->getBool("Attacking"));
        EXPECT_FALSE(beamShown());
        EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 6);
        laser->stopAllRoutines();
    }
}

TEST_F(Laser, AnAttackerRemovedMidBeamGivesThePlayerItsSpeedBack) {
    laser->EnableAttacking();
    runUntil(3);
    ASSERT_FLOAT_EQ(movement->planarSpeedLimit(), 0);
    laser->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 6);
    EXPECT_FALSE(beamShown());
    EXPECT_FALSE(laser->isBeaming());

    // The same when it is destroyed (say, by a rocket) while its beam is out.
    laser->gameObject().setActive(true);
    laser->active = false;
    laser->EnableAttacking();
    runFor(2.5);
    ASSERT_FLOAT_EQ(movement->planarSpeedLimit(), 0);
    w.destroy(&laser->gameObject());
    frames(1);
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 6);
    EXPECT_FALSE(beamShown());
}

TEST_F(Laser, UnsetPartsAreThisObjectAndThePlayerItsMovementState) {
    auto* placed = w.createObject("Placed")->addComponent<LaserAttackBehaviour>();
    placed->EnableAttacking();
    EXPECT_EQ(placed->attacker.get(), &placed->gameObject());
    EXPECT_EQ(placed->target.get(), player);
    EXPECT_EQ(placed->normalMovement.get(), movement);
    EXPECT_FLOAT_EQ(placed->ogSpeed, 6);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Laser, MissingPiecesWarnByNameAndNeverCrash) {
    player->setTag("Untagged");  // no player to fall back on
    laser->target = nullptr;
    laser->EnableAttacking();
    runFor(3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Plaza/LaserGuard\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no target"), std::string::npos) << warnings[0];

    // A beam with no line, end point or muzzle still holds the player and lets go.
    laser->target = player;
    laser->lineRenderer = nullptr;
    laser->laserEndPoint = nullptr;
    laser->laserStartPoint = nullptr;
    runFor(3);
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 0);
    runFor(3.5);
    EXPECT_FLOAT_EQ(movement->planarSpeedLimit(), 6);

    // Without a movement state there is nothing to hold: said once, by name.
    warnings.clear();
    auto* other = w.createObject("Other")->addComponent<LaserAttackBehaviour>();
    other->EnableAttacking();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"Other\": no normalMovement"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace parkour::test
