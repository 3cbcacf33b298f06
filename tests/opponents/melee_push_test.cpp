// Melee and push opponents on the physics step: a player standing in a
// melee volume is attacked every 1.5 s with a random one of the attack
// triggers; a push lands 0.5 s after contact, along the pusher's facing at
// that moment. Volumes with nothing to play warn once, by name.

#include <set>

#include "combat_fixture.hpp"
#include "opponents/ai_attack_behaviour.hpp"
#include "opponents/ai_push_behaviour.hpp"

namespace parkour::test {
namespace {

struct Melee : CombatWorld {
    AiAttackBehaviour* melee = nullptr;
    engine::Animator* anim = nullptr;

    void SetUp() override {
        CombatWorld::SetUp();
        engine::GameObject* thief = w.createObject("Thief", w.createObject("Site"));
        thief->transform().setPosition({0, 0, 20});
        auto* volume = thief->addComponent<engine::BoxCollider>();
        volume->size = {2, 2, 2};
        volume->isTrigger = true;
        anim = animatorOn(thief);
        melee = thief->addComponent<AiAttackBehaviour>();
        melee->targetTag = "Player";
        melee->animator = anim;
        melee->attackTriggerParameter = {"Punch", "Kick"};
    }

    // The game times at which an attack trigger was set, over `seconds`.
    std::vector<double> attacksOver(double seconds, std::multiset<std::string>* picked = nullptr) {
        std::vector<double> at;
        double end = now() + seconds - 1e-9;
        while (now() < end) {
            frames(1);
            for (const char* t : {"Punch", "Kick"})
                if (anim->getBool(t)) {
                    at.push_back(now());
                    if (picked) picked->insert(t);
                    anim->resetTrigger(t);
                }
        }
        return at;
    }
};

TEST_F(Melee, APlayerStayingInsideIsAttackedAtZeroOneAndAHalfAndThreeSeconds) {
    player->transform().setPosition({0, 0, 20});
    const double start = now();
    std::multiset<std::string> picked;
    std::vector<double> at = attacksOver(3.1, &picked);
    ASSERT_EQ(at.size(), 3u);
    // At physics-step resolution: the first step inside, then the first step
    // after each 1.5 s cool-down (a 0.02 s step plus a frame of slack).
    const double expected[] = {0, 1.5, 3.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(at[i] - start, expected[i]) << i;
        EXPECT_LE(at[i] - start, expected[i] + 0.04) << i;
    }
    EXPECT_FALSE(melee->canAttack);  // cooling down after the third

    // Both attacks come up over a longer stay (the pick is the world's seeded random).
    attacksOver(30, &picked);
    EXPECT_GT(picked.count("Punch"), 0u);
    EXPECT_GT(picked.count("Kick"), 0u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Melee, OtherTagsAndAPlayerOutsideAreNotAttacked) {
    player->transform().setPosition({0, 0, 0});
    engine::GameObject* crate = w.createObject("Crate");
    crate->setTag("Untagged");
    crate->transform().setPosition({0, 0, 20});
    crate->addComponent<engine::Rigidbody>()->useGravity = false;
    crate->addComponent<engine::SphereCollider>();
    EXPECT_TRUE(attacksOver(2).empty());
    EXPECT_TRUE(melee->canAttack);

    // Walking in later starts the attacks at once; leaving ends them.
    player->transform().setPosition({0, 0, 20});
    EXPECT_EQ(attacksOver(0.1).size(), 1u);
    player->transform().setPosition({0, 0, 0});
    EXPECT_TRUE(attacksOver(4).empty());
    EXPECT_TRUE(melee->canAttack);
}

TEST_F(Melee, AVolumeWithNoTriggerNamesOrNoAnimatorWarnsOnceByNameAndGoesOn) {
    melee->attackTriggerParameter.clear();
    player->transform().setPosition({0, 0, 20});
    runFor(4);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Site/Thief\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("attackTriggerParameter"), std::string::npos) << warnings[0];

    // Without an animator the attack still cools down on its 1.5 s, unseen.
    warnings.clear();
    melee->attackTriggerParameter = {"Punch"};
    melee->animator = nullptr;
    runFor(0.1);
    EXPECT_FALSE(melee->canAttack);
    runFor(3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no animator"), std::string::npos) << warnings[0];
}

TEST_F(Melee, AThiefRemovedWhileCoolingDownLeavesNothingBehind) {
    player->transform().setPosition({0, 0, 20});
    runFor(0.1);
    ASSERT_FALSE(melee->canAttack);
    w.destroy(&melee->gameObject());
    runFor(2);  // the cool-down's delayed call finds nothing to reset
    EXPECT_EQ(w.find("Site/Thief"), nullptr);
}

struct Push : CombatWorld {
    AiPushBehaviour* pusher = nullptr;
    engine::Animator* anim = nullptr;
    engine::Rigidbody* body = nullptr;

    void SetUp() override {
        CombatWorld::SetUp();
        engine::GameObject* p = w.createObject("Pusher");
        p->transform().setPosition({0, 0, 5});
        p->addComponent<engine::BoxCollider>()->size = {1, 2, 1};
        anim = animatorOn(p);
        pusher = p->addComponent<AiPushBehaviour>();
        pusher->targetTag = "Player";
        pusher->animator = anim;
        pusher->impactForce = 30;
        pusher->upWardFactor = 4;
        body = player->getComponent<engine::Rigidbody>();
        body->mass = 2;
        player->transform().setPosition({0, 0, 0});
    }
    // Drives the player into the pusher until the contact begins.
    void bump() {
        for (int i = 0; i < 120 && !anim->getBool("Attack"); ++i) {
            body->setVelocity({0, 0, 8});
            frames(1);
        }
        ASSERT_TRUE(anim->getBool("Attack")) << "no contact";
    }
};

TEST_F(Push, TheImpulseLandsHalfASecondAfterContactAlongThePushersFacingThen) {
    bump();
    const double contact = now();
    // The two part at once and the pusher turns to face +X before the push lands.
    player->transform().setPosition({0, 0, 0});
    body->setVelocity({0, 0, 0});
    pusher->transform().setEulerAngles({0, 90, 0});
    while (now() - contact < 0.45) frames(1);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4);  // not yet

    while (now() - contact < 0.55) frames(1);
    // Impulses of forward × 30 and up × 4 on a body of mass 2.
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(v.x, 15, 0.05);
    EXPECT_NEAR(v.y, 2, 0.05);
    EXPECT_NEAR(v.z, 0, 0.05);
}

TEST_F(Push, OtherTagsAreNeitherAnimatedNorPushed) {
    player->setTag("Untagged");
    for (int i = 0; i < 60; ++i) {
        body->setVelocity({0, 0, 8});
        frames(1);
    }
    player->transform().setPosition({0, 0, -10});
    body->setVelocity({0, 0, 0});
    runFor(1);
    EXPECT_FALSE(anim->getBool("Attack"));
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4);
}

}  // namespace
}  // namespace parkour::test
