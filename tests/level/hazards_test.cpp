// The hazards and zones a level is assembled from, placed from the shipped
// templates: wind on every physics step, boost pads, scale volumes, the
// trigger bridge's tag filter, hit boxes switched by clip events, the remote
// switch of the set dressing, and the time logger on game time.

#include "analytics/orvo_remote_config.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/type_registry.hpp"
#include "level/damage_box.hpp"
#include "level/health.hpp"
#include "level/immersive_manager.hpp"
#include "level/time_logger.hpp"
#include "level/trigger_scene_events.hpp"
#include "level/wind_force_zone.hpp"
#include "level_fixture.hpp"

namespace parkour::test {
namespace {

using Hazards = LevelWorld;

// A weightless ball tagged as the player: only the wind moves it, so each
// step's push can be read off its velocity.
engine::Rigidbody* ball(engine::World& w, glm::vec3 at, const std::string& tag = "Player") {
    engine::GameObject* o = w.createObject("Ball");
    // The wind zone and the trigger bridge filter on this tag, so tests pass "Enemy" for a body
    // that must be ignored.
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->useGravity = false;
    o->addComponent<engine::SphereCollider>()->radius = 0.3f;
    return rb;
}

// The wind test counts pushes, so it needs this fixed length and not frames(), which advances by
// kFrame.
void stepOnce(engine::World& w) { w.frame(0.02); }  // exactly one physics step

// The ball starts inside the zone, is pushed along +z for three steps and along +x for one, then
// is moved out; each phase starts from the velocity left by the one before.
TEST_F(Hazards, WindPushesOnEveryPhysicsStepAlongItsDirectionReadAnewAndStopsWhenThePlayerLeaves) {
    engine::GameObject* zone = place("templates/level/wind_zone.json");
    auto* wind = zone->getComponent<WindForceZone>();
    // VelocityChange leaves mass out of the sum, so the expected speeds hold whatever mass the
    // ball has.
    wind->forceMode = engine::ForceMode::VelocityChange;
    wind->strength = 50;  // 50 × 0.02 s = 1 unit/s more per step
    engine::Rigidbody* rb = ball(w, {0, 2, 0});
    stepOnce(w);  // enters: the first push comes with the next step
    // An ASSERT, because with no body held the speed checks below would say nothing.
    ASSERT_EQ(wind->rb.get(), rb);
    for (int step = 1; step <= 3; ++step) {
        stepOnce(w);
        EXPECT_NEAR(rb->velocity().z, step * 1.0f, 1e-4) << "step " << step;
    }
    // Turning the direction object turns the wind at the next step.
    wind->direction->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // A quarter turn about y carries +z to +x, so this step adds 1 to x while z keeps the 3 gained
    // earlier.
    stepOnce(w);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-4);

    rb->gameObject().transform().setPosition({0, 2, 30});
    rb->gameObject().getComponent<engine::Rigidbody>()->velocity();
    // The move alone tells the zone nothing; the physics step has to run before the exit reaches
    // it and rb can be checked.
    stepOnce(w);
    EXPECT_FALSE(wind->rb) << "leaving clears the body";
    // The ball has no gravity, so an exact match one step later shows that the wind added nothing.
    const glm::vec3 after = rb->velocity();
    stepOnce(w);
    EXPECT_EQ(rb->velocity(), after) << "no push once outside";
}

// Both player-tagged balls are in the zone together, yet only one is held; stepping between the
// changes fixes the order in which they enter and leave.
TEST_F(Hazards, WindHoldsOneBodyAndAnyTaggedLeaverClearsIt) {
    engine::GameObject* zone = place("templates/level/wind_zone.json");
    auto* wind = zone->getComponent<WindForceZone>();
    engine::Rigidbody* first = ball(w, {-1, 2, 0});
    stepOnce(w);
    engine::Rigidbody* second = ball(w, {1, 2, 0});
    // The stranger enters in the same step as the second ball, so rb pointing at the second shows
    // that the tag is checked on entry, as the later step shows for exit.
    engine::Rigidbody* stranger = ball(w, {0, 2, 1}, "Enemy");
    stepOnce(w);
    EXPECT_EQ(wind->rb.get(), second) << "the newest tagged body replaces the first";
    stranger->gameObject().transform().setPosition({0, 2, 40});
    stepOnce(w);
    EXPECT_EQ(wind->rb.get(), second) << "an untagged leaver changes nothing";
    // The second ball is still inside the zone at this point and loses the wind all the same.
    first->gameObject().transform().setPosition({0, 2, 50});
    stepOnce(w);
    EXPECT_FALSE(wind->rb) << "any tagged leaver clears it, even one that is not held";
}

TEST_F(Hazards, WindCarriesTheCharacterSidewaysInTheAir) {
    floor();
    // Starting 3 units above the floor puts the character in the air when the wind acts on it.
    makePlayer({0, 3, -2});
    engine::GameObject* zone = place("templates/level/wind_zone.json");
    zone->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // blows along +x
    runFor(0.5);
    EXPECT_GT(player->transform().position().x, 0.5f) << "a player falling through the wind drifts with it";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The four pieces stand 10 units apart along z and the player starts at z = -10, clear of them, so
// each teleport enters one piece at a time.
TEST_F(Hazards, BoostPadScaleVolumesAndTheAnimatorTriggerChangeTheCharacterOnEntry) {
    floor();
    makePlayer({0, 0, -10}, true);
    place("templates/level/boost_pad.json", {0, 0, 0});
    place("templates/level/animator_trigger.json", {0, 0, 30});
    place("templates/level/scale_volume.json", {0, 0, 10});
    place("templates/level/scale_restore.json", {0, 0, 20});
    frames(2);
    // Nothing has been entered yet, so this is the 6 set by makePlayer, the value the pad's 10
    // must replace.
    EXPECT_EQ(movement->planarSpeedLimit(), 6.0f);

    actor->teleport({0, 0, 0});
    frames(2);
    EXPECT_EQ(movement->planarSpeedLimit(), 10.0f) << "the pad's speed";

    actor->teleport({0, 0, 10});
    frames(2);
    EXPECT_EQ(actor->size(), glm::vec2(0.6f, 0.9f));
    EXPECT_NEAR(player->transform().position().y, 0.0f, 0.05f) << "the feet stay on the ground";
    // z = 14 is past the shrinking volume and short of the restoring one at 20, so a size that
    // depended on staying inside would change here.
    actor->teleport({0, 0, 14});
    frames(5);
    EXPECT_EQ(actor->size(), glm::vec2(0.6f, 0.9f)) << "leaving does not undo it";
    actor->teleport({0, 0, 20});
    frames(2);
    EXPECT_EQ(actor->size(), glm::vec2(0.8f, 1.8f)) << "the second volume restores the size";

    EXPECT_FALSE(skinAnimator->getBool("Press"));
    actor->teleport({0, 0, 30});
    frames(2);
    // The controller from dress() has one state and no transitions, so nothing uses up the trigger
    // before it is read.
    EXPECT_TRUE(skinAnimator->getBool("Press")) << "fired on the skin the player wears";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Hazards, TriggerBridgeFiresOnlyForItsTagAndPassesTheEnteringObject) {
    engine::GameObject* zone = w.createObject("Zone");
    auto* box = zone->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    // The bridge keeps its default tag, which the "Player" ball matches and the "Enemy" ball does
    // not.
    auto* bridge = zone->addComponent<TriggerSceneEvents>();
    std::vector<std::string> seen;
    bridge->onTriggerEnterEvents.addListener([&] { seen.push_back("enter"); });
    bridge->onTriggerEnterWithObject.addListener([&](engine::GameObject* o) { seen.push_back("with " + o->name()); });
    bridge->onTriggerExitEvents.addListener([&] { seen.push_back("exit"); });
    engine::Rigidbody* other = ball(w, {0, 0, 0}, "Enemy");
    stepOnce(w);
    // The box reaches 1 unit from the origin each way, so z = 10 is a real exit and the filter is
    // tested on leaving too.
    other->gameObject().transform().setPosition({0, 0, 10});
    stepOnce(w);
    EXPECT_TRUE(seen.empty()) << "another tag is ignored";
    engine::Rigidbody* p = ball(w, {0, 0, 0});
    stepOnce(w);
    p->gameObject().transform().setPosition({0, 0, 10});
    stepOnce(w);
    // Comparing the whole list checks order and count as well: one entry fires each enter event
    // once, the plain one first, and "Ball" is the name ball() gives.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "with Ball", "exit"}));
}

TEST_F(Hazards, HitBoxesAreOnExactlyWhenTheClipEventSaysOne) {
    engine::GameObject* boxes = place("templates/level/damage_box.json");
    auto* d = boxes->getComponent<DamageBox>();
    ASSERT_TRUE(d->leftBox && d->rightBox);
    EXPECT_FALSE(d->leftBox->enabled()) << "hit boxes start off";
    struct Case {
        int value;
        bool on;
    };
    // The 2 comes straight after a 1, so a value that was merely ignored would leave the box on
    // and fail.
    for (Case c : {Case{1, true}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        d->LeftBoxEnable(c.value);
        EXPECT_EQ(d->leftBox->enabled(), c.on) << "left " << c.value;
        d->RightBoxEnable(c.value);
        EXPECT_EQ(d->rightBox->enabled(), c.on) << "right " << c.value;
    }
    // Through the registry, as an animation's clip event calls it.
    ASSERT_TRUE(w.types().invoke(*d, "LeftBoxEnable", nlohmann::json::array({1})).ok());
    // The last case, -1, left the box off, so only the call by name can have turned it on.
    EXPECT_TRUE(d->leftBox->enabled());
}

TEST_F(Hazards, OneRemoteFlagSwitchesAllFiveBatchesBeforeTheFirstFrame) {
    for (bool flag : {false, true}) {
        // The flag is static and is set before the manager exists, so the manager meets it already
        // decided; resetStatics() in TearDown keeps it from the next test.
        OrvoRemoteConfig::Im_all = flag;
        engine::GameObject* o = w.createObject("Immersive");
        auto* m = o->addComponent<ImmersiveManager>();
        std::vector<engine::GameObject*> all;
        for (auto* batch : {&m->Batch1, &m->Batch2, &m->Batch3, &m->Batch4, &m->Batch5})
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* prop = w.createObject("Prop");
                // Each prop starts in the opposite state, so one that the manager missed would
                // fail the check.
                prop->setActive(!flag);
                batch->emplace_back(prop);
                all.push_back(prop);
            }
        frames(1);
        for (auto* prop : all) EXPECT_EQ(prop->activeSelf(), flag) << "Im_all " << flag;
    }
}

TEST_F(Hazards, TimeLoggerReportsEachListedMinuteOnceOnGameTimeOnly) {
    engine::GameObject* o = w.createObject("Timer");
    auto* t = o->addComponent<TimeLogger>();
    // The run has 20 s of game time before the freeze and 220 s after it, 4 minutes in all, so 1
    // and 3 fall due and 5 does not.
    t->logMinutes = {1, 3, 5};
    t->prefix = "level_time_";
    t->suffix = "_min";
    frames(1);
    const double start = w.time().time();
    // 30 s frozen behind an ad break count for nothing.
    runFor(20);
    w.time().setTimeScale(0);
    // runFor measures real time, so it ends even though game time stands still here.
    runFor(30);
    w.time().setTimeScale(1);
    std::vector<std::pair<std::string, double>> reported;
    w.logger().addListener([&](engine::LogLevel, std::string_view text, bool) {
        // The time is taken as the line is logged, which lets the checks below place each report
        // within one frame.
        if (text.starts_with("level_time_")) reported.emplace_back(std::string(text), w.time().time() - start);
    });
    runFor(4 * 60 - 20);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].first, "level_time_1_min");
    EXPECT_EQ(reported[1].first, "level_time_3_min");
    // At the first frame at or after the minute of game time.
    EXPECT_GE(reported[0].second, 60.0);
    EXPECT_LT(reported[0].second, 60.0 + test_support::kFrame);
    EXPECT_GE(reported[1].second, 180.0);
    EXPECT_LT(reported[1].second, 180.0 + test_support::kFrame);
    EXPECT_EQ(t->triggeredLogs, (std::set<int>{1, 3}));
}

TEST_F(Hazards, HealthTakesDamageDownToZeroAndShowsCurrentOverMaximum) {
    engine::GameObject* o = w.createObject("Target");
    auto* bar = w.createObject("Bar", o)->addComponent<engine::Image>();
    auto* label = w.createObject("Label", o)->addComponent<engine::Text>();
    auto* h = o->addComponent<Health>();
    h->filler = bar;
    h->heathText = label;
    int deaths = 0;
    h->OnDie.addListener([&] { ++deaths; });
    // The label gets its first text during this frame, from the component's default health of 100.
    frames(1);
    EXPECT_EQ(label->text, "100/100");
    struct Case {
        float damage;
        const char* label;
        float fill;
        int deaths;
    };
    // The hits add up on one target: 100 - 62.5 leaves 37.5, a fill of 0.375; 150 more stops at 0
    // and not at -112.5; the last 10 keeps 0 but raises OnDie again.
    for (Case c : {Case{62.5f, "37.5/100", 0.375f, 0}, Case{150, "0/100", 0, 1}, Case{10, "0/100", 0, 2}}) {
        h->TakeDamage(c.damage);
        EXPECT_EQ(label->text, c.label) << c.damage;
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.damage;
        EXPECT_EQ(deaths, c.deaths) << "OnDie runs on every hit at or below zero";
    }
    EXPECT_EQ(h->currentHealth, 0.0f);
}

}  // namespace
}  // namespace parkour::test
