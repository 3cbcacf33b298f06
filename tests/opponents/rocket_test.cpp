// The player's rocket launcher and its rockets, with the shipped rocket,
// effect and target templates: switching on and off (from a level volume
// too), the reticle filling over empty sky and the shot the first frame a
// target is under the screen centre (ray, direction, force), and the
// rocket's hit: damage, sounds, effects, the big explosion at zero health,
// and its 5 s of flight when it meets nothing.

#include "engine/scene/scene_assets.hpp"
#include "app/scene_services.hpp"
#include "combat_fixture.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "level/health.hpp"
#include "menu/character_skin.hpp"
#include "menu/character_skin_switcher.hpp"
#include "menu/sound_controller.hpp"
#include "opponents/missile.hpp"
#include "opponents/rocker_launcher_switcher.hpp"
#include "opponents/rocket_launcher_handler.hpp"

namespace parkour::test {
namespace {

// Gives the police skin two layers. The second starts at weight 0, so a weight of 1 seen later
// must have been set by switching the launcher on. A parse failure is recorded as a test failure
// and gives nullptr.
engine::AnimatorControllerRef launcherController() {
    static const char* kJson = R"({"name": "Police",
        "parameters": [{"name": "Die", "type": "bool"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]},
                   {"name": "Launcher", "weight": 0, "states": [{"name": "Aim"}]}]})";
    auto r = engine::parseAnimatorController(nlohmann::json::parse(kJson), "police controller");
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : nullptr;
}

// A small firing range along +Z: camera at z = -5, player at z = -4, targets placed further on.
// The tests either drive the handler and let it shoot, or skip it and send a rocket off with
// fire(). The raw pointers below are borrowed from the world, so one must not be used once its
// object is destroyed; take a handle for that.
struct Rockets : CombatWorld {
    RocketLauncherHandler* handler = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject* launcher = nullptr;
    // SetUp never hands this to the handler, which has to find it itself as a child of the
    // launcher.
    engine::GameObject* muzzle = nullptr;
    engine::GameObject* reticle = nullptr;
    engine::Image* fill = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        CombatWorld::SetUp();
        // Types and data root must be in place before ref() below, which reads the rocket template
        // through w.types().
        app::registerAllTypes(w);
        w.types().assets().setDataRoot(engine::dataRoot());
        physics.setGravity({0, -9.81f, 0});

        engine::GameObject* cam = w.createObject("MainCamera");
        cam->transform().setPosition({0, 1.5f, -5});  // looking along +Z
        camera = cam->addComponent<engine::Camera>();

        player->transform().setPosition({0, 0, -4});
        engine::GameObject* skinObject = w.createObject("Police", player);
        anim = skinObject->addComponent<engine::Animator>();
        anim->setController(launcherController());
        launcher = w.createObject("Launcher", skinObject);
        launcher->transform().setPosition({0.4f, 1.4f, -4});
        // Launcher and reticle both start hidden, so a test that finds them active knows the
        // handler showed them.
        launcher->setActive(false);
        muzzle = w.createObject("Muzzle", launcher);
        muzzle->transform().setPosition({0.4f, 1.4f, -3.5f});
        auto* skin = skinObject->addComponent<CharacterSkin>();
        skin->animator = anim;
        skin->rocketLauncher = launcher;
        auto* switcher = player->addComponent<CharacterSkinSwitcher>();
        switcher->characterSkins = {skin};

        engine::GameObject* canvas = w.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        reticle = w.createObject("Reticle", canvas);
        reticle->setActive(false);
        fill = reticle->addComponent<engine::Image>();

        handler = player->addComponent<RocketLauncherHandler>();
        handler->skinSwitcher = switcher;
        // Layers count from 0, so 1 is the "Launcher" layer of launcherController().
        handler->layerIndex = 1;
        handler->reticle = reticle;
        handler->reticleFiller = fill;
        // Boxes on layer 9 count as Enemy in these tests; those on layer 10 are outside this mask.
        handler->targetLayerMask = engine::LayerMask::of({"Enemy"});
        handler->cam = camera;
        handler->rocketPrefab = ref("templates/rocket.json");
    }
    // A template that can't be read fails the test with the reader's message and leaves a
    // reference holding the path and a null document.
    engine::TemplateRef ref(const std::string& path) {
        auto doc = engine::readTemplateFile(w.types(), path);
        EXPECT_TRUE(doc.ok()) << doc.error().message;
        return engine::TemplateRef{path, doc.ok() ? doc.value() : nullptr};
    }
    // Places the template with the identity rotation (w = 1), so its own axes line up with the
    // world's.
    engine::GameObject* place(const std::string& templ, glm::vec3 at) {
        auto made = engine::instantiate(w, ref(templ), at, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(made.ok()) << made.error().message;
        return made.ok() ? made.value() : nullptr;
    }
    // A plain box on a layer, with no Health.
    engine::GameObject* box(const char* name, glm::vec3 at, int layer) {
        engine::GameObject* o = w.createObject(name);
        o->transform().setPosition(at);
        o->setLayer(layer);
        // The box reaches 1 unit either way along Z and 1.5 up and down. One centred at z = 40
        // therefore has its near face at z = 39, which is the point the aiming test expects to be
        // hit.
        o->addComponent<engine::BoxCollider>()->size = {2, 3, 2};
        return o;
    }
    // Searches the world afresh at each call, so the count covers rockets still in flight and
    // drops once they burst or expire.
    std::vector<Missile*> rockets() const { return w.findObjectsOfType<Missile>(); }

    // The effects the sound controller played, by clip name.
    std::vector<std::string> sounds;
    // Call this before anything fires: the sink records only what the journal reports from then
    // on. Names are kept in the order played, so tests can check order as well as count.
    void listenForSounds() {
        w.journal().setSink([this](const engine::ojson& l) {
            if (l["kind"] == "sound") sounds.push_back(l["clip"].get<std::string>());
        });
        engine::GameObject* o = w.createObject("Sound");
        auto* c = o->addComponent<SoundController>();
        c->sfxAudioSource = o->addComponent<engine::AudioSource>();
        // Pointers to members let one loop fill both sound fields. The clip name given here is the
        // text the sink later collects.
        for (auto [field, name] : {std::pair{&SoundController::explosionSound, "explosion"},
                                   std::pair{&SoundController::bigExplosionSound, "big_explosion"}}) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = name;
            // A short made-up buffer gives the clip something to play without loading an audio
            // file.
            clip->samples.assign(100, 1);
            c->*field = clip;
        }
    }
    // A rocket from the shipped template at `at`, flying along +Z at `speed`.
    engine::GameObject* fire(glm::vec3 at, float speed = 20) {
        // Goes round the launcher entirely: no reticle, no reload and no launch force, just a
        // velocity set on the new body.
        engine::GameObject* r = place("templates/rocket.json", at);
        r->getComponent<engine::Rigidbody>()->setVelocity({0, 0, speed});
        return r;
    }
    engine::GameObject* named(const char* name) const { return w.findByName(name); }
    // Takes a handle because the object may be destroyed during any of these frames, after which a
    // raw pointer could not be asked. It stops at the first frame that finds the object gone, and
    // returns false if the time runs out first.
    bool runUntilGone(const engine::Handle<engine::GameObject>& o, double seconds) {
        for (double t = 0; t < seconds && o.alive(); t += test_support::kFrame) frames(1);
        return !o.alive();
    }
};

TEST_F(Rockets, SwitchingOnAndOffShowsTheLauncherPoseAndReticle) {
    // Starts from a part-filled reticle, so the 0 expected below shows that switching on resets
    // it.
    fill->setFillAmount(0.7f);
    handler->EnableRocketLauncher(true);
    EXPECT_TRUE(handler->isActive);
    EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 1);
    EXPECT_TRUE(launcher->activeSelf());
    EXPECT_TRUE(reticle->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);

    // A level volume with switchOn false, given the entering player.
    auto* off = w.createObject("LauncherOff")->addComponent<RockerLauncherSwitcher>();
    off->switchOn = false;
    // Half a second of reloading fills the reticle again, so the 0 after switching off is a reset
    // too and not a leftover.
    runFor(0.5);
    off->EnableRocketLauncher(player);
    EXPECT_FALSE(handler->isActive);
    EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 0);
    EXPECT_FALSE(launcher->activeSelf());
    EXPECT_FALSE(reticle->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    // Twice the time a full reload takes, so a reticle that was still filling would show it.
    runFor(2);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);  // off: no reloading

    // Objects without a launcher, and no object at all, are left alone.
    auto* on = w.createObject("LauncherOn")->addComponent<RockerLauncherSwitcher>();
    on->EnableRocketLauncher(w.createObject("Crate"));
    on->EnableRocketLauncher(nullptr);
    EXPECT_FALSE(handler->isActive);
    on->EnableRocketLauncher(player);
    EXPECT_TRUE(handler->isActive);
    // Neither the crate nor the null object may log anything: both are ordinary input for a
    // volume.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Rockets, OverEmptySkyTheReticleFillsAndWaitsThenTheFirstTargetUnderTheCentreIsShot) {
    // Something not on the mask and something past 100 units are sky to the launcher.
    box("Wall", {0, 1.5f, 20}, 10);
    // Its near face is at z = 109, which is 114 units from the camera.
    box("FarTarget", {0, 1.5f, 110}, 9);
    handler->EnableRocketLauncher(true);
    runFor(0.5);
    // The reticle fills at 1 per second. The tolerance is slightly more than one frame's share,
    // 1/60 or about 0.017.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);
    runFor(1.5);
    // Two seconds have passed, so the fill is held at 1 and doesn't run on to 2.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
    EXPECT_TRUE(rockets().empty());

    // The wall at z = 20 stands between camera and target. The shot must still happen, because the
    // mask lets the aiming ray pass through it.
    engine::GameObject* target = box("Target", {0, 1.5f, 40}, 9);
    frames(1);
    // An ASSERT, since the next lines index the first rocket.
    ASSERT_EQ(rockets().size(), 1u);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    EXPECT_EQ(handler->shootPoint.get(), muzzle);
    engine::GameObject& rocket = rockets()[0]->gameObject();
    EXPECT_EQ(rocket.transform().position(), muzzle->transform().position());
    // Its right axis points from the muzzle to the point hit, the target's near face.
    const glm::vec3 aim = glm::normalize(glm::vec3(0, 1.5f, 39) - muzzle->transform().position());
    // Both vectors have length 1, so their dot product is the cosine of the angle between them.
    // Here aim is (-0.4, 0.1, 42.5) before normalizing, and 1e-4 allows a little under one degree.
    EXPECT_NEAR(glm::dot(rocket.transform().right(), aim), 1, 1e-4);
    // 1000 units of continuous force for one step on a rocket of mass 1: 20 units/s.
    frames(2);
    const glm::vec3 v = rocket.getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(v), 20, 0.05);
    EXPECT_NEAR(glm::dot(glm::normalize(v), aim), 1, 1e-4);

    // Reloading again: the next rocket a second later, not before.
    runFor(0.9);
    EXPECT_EQ(rockets().size(), 1u);
    runFor(0.2);
    EXPECT_EQ(rockets().size(), 2u);
    (void)target;
}

TEST_F(Rockets, MissingLauncherPartsWarnOnceByNameAndFireNothing) {
    box("Target", {0, 1.5f, 20}, 9);
    handler->EnableRocketLauncher(true);
    // Walks a copy of the child list, so destroying a child can't disturb the loop.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(launcher->children())) w.destroy(child);
    // Three reloads' worth of frames must give one warning, not one per frame or per shot.
    runFor(3);
    // The earlier faults are left in place, so each new one has to be reported on top of those
    // already warned about.
    handler->cam = nullptr;
    runFor(1);
    handler->reticleFiller = nullptr;
    runFor(1);
    EXPECT_TRUE(rockets().empty());
    ASSERT_EQ(warnings.size(), 3u);
    for (const std::string& wmsg : warnings)
        EXPECT_NE(wmsg.find("RocketLauncherHandler on \"Player\""), std::string::npos) << wmsg;
    EXPECT_NE(warnings[0].find("no child"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("no cam"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("no reticleFiller"), std::string::npos) << warnings[2];
}

TEST_F(Rockets, ARocketThatTakesTheLastHealthBlowsTheTargetUp) {
    listenForSounds();
    engine::GameObject* target = place("templates/enemy_target.json", {0, 0, 10});
    frames(1);  // health starts full
    auto* health = target->getComponent<Health>();
    ASSERT_FLOAT_EQ(health->currentHealth, 30);
    // Set only after the first frame, which would otherwise fill it back to 30. A rocket takes 10,
    // so this one hit lands exactly on zero.
    health->currentHealth = 10;
    // The target is removed at its death, so its health is read as it dies.
    float atDeath = -1;
    health->OnDie.addListener([&] { atDeath = health->currentHealth; });

    engine::GameObject* rocket = fire({0, 1, 5});
    // The burst destroys the rocket, so from here on it is followed by handle.
    const engine::Handle<engine::GameObject> flying = rocket->handle();
    ASSERT_TRUE(runUntilGone(flying, 1));
    EXPECT_FLOAT_EQ(atDeath, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"explosion", "big_explosion"}));
    // Sparks where the rocket burst, the big explosion on the target, which is removed.
    engine::GameObject* sparks = named("RocketHit");
    engine::GameObject* boom = named("BigExplosion");
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(boom, nullptr);
    // At the rocket, which got at most a step or two (0.4 units each) past the near face.
    EXPECT_GT(sparks->transform().position().z, 10 - 0.65f - 0.3f - 0.01f);
    EXPECT_LT(sparks->transform().position().z, 10);
    // The big explosion appears at the target's origin on the ground, not at the height of 1 where
    // the rocket struck.
    EXPECT_EQ(boom->transform().position(), glm::vec3(0, 0, 10));
    EXPECT_EQ(boom->transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(w.findByName("EnemyTarget"), nullptr);
    // Both effects go 3 s after they were made.
    runFor(2.9);
    // Checked at 2.9 s and again at 3.1 s, on either side of the 3 s lifetime.
    EXPECT_NE(named("BigExplosion"), nullptr);
    runFor(0.2);
    EXPECT_EQ(named("BigExplosion"), nullptr);
    EXPECT_EQ(named("RocketHit"), nullptr);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Rockets, AHitThatLeavesHealthDealsDamageWithoutTheBigExplosion) {
    listenForSounds();
    engine::GameObject* target = place("templates/enemy_target.json", {0, 0, 10});
    frames(1);
    ASSERT_TRUE(runUntilGone(fire({0, 1, 5})->handle(), 1));
    // The target survives with 20 of its 30, so the pointer from place() is still good here.
    auto* health = target->getComponent<Health>();
    EXPECT_FLOAT_EQ(health->currentHealth, 20);
    EXPECT_EQ(target->findChild("HealthBar/Frame/Label")->getComponent<engine::Text>()->text, "20/30");
    EXPECT_EQ(sounds, (std::vector<std::string>{"explosion"}));
    EXPECT_EQ(named("BigExplosion"), nullptr);
    EXPECT_NE(named("RocketHit"), nullptr);
}

TEST_F(Rockets, OtherLayersAreFlownThroughAndARocketThatMeetsNothingIsGoneAfterFiveSeconds) {
    listenForSounds();
    box("Wall", {0, 1, 10}, 10);                   // Ground layer
    // Puts the player in the rocket's path at its own height, beyond the wall.
    player->transform().setPosition({0, 1, 20});  // the player's own layer
    // At 4 units/s the rocket covers 19.6 units in 4.9 s and reaches about z = 24.6, past both
    // wall and player, before its time is up.
    const auto rocket = fire({0, 1, 5}, 4)->handle();
    runFor(4.9);
    ASSERT_TRUE(rocket.alive());
    EXPECT_GT(rocket->transform().position().z, 20);
    runFor(0.2);
    EXPECT_FALSE(rocket.alive());
    // Running out of time is silent: no explosion sound and no sparks, unlike a hit.
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(named("RocketHit"), nullptr);
}

TEST_F(Rockets, AnEnemyWithoutHealthWarnsByNameAndTheRocketStillBursts) {
    listenForSounds();
    // The box spans heights -0.5 to 2.5, so the rocket flying at 1 meets it.
    box("Crate", {0, 1, 10}, 9);
    ASSERT_TRUE(runUntilGone(fire({0, 1, 5})->handle(), 1));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Missile on \"Rocket\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\"Crate\" is on the Enemy layer but has no Health"), std::string::npos) << warnings[0];
    EXPECT_EQ(sounds, (std::vector<std::string>{"explosion"}));
    EXPECT_NE(named("RocketHit"), nullptr);
}

TEST_F(Rockets, ARocketMeetingTwoTargetsInOneStepExplodesOnce) {
    // The targets stand evenly either side of the rocket's line, so it reaches both in the same
    // physics step.
    engine::GameObject* a = place("templates/enemy_target.json", {-0.5f, 0, 10});
    engine::GameObject* b = place("templates/enemy_target.json", {0.5f, 0, 10});
    frames(1);
    ASSERT_TRUE(runUntilGone(fire({0, 1, 5})->handle(), 1));
    // Two full targets hold 60 and one explosion takes 10. A second explosion would leave 40. The
    // sum is compared because it doesn't matter which of the two was hit.
    EXPECT_FLOAT_EQ(a->getComponent<Health>()->currentHealth + b->getComponent<Health>()->currentHealth, 50);
}

TEST_F(Rockets, TheLauncherAgainstAShippedTargetTakesItDownInThreeShots) {
    listenForSounds();
    engine::GameObject* target = place("templates/enemy_target.json", {0, 0, 12});
    handler->EnableRocketLauncher(true);
    const auto alive = target->handle();
    // Shots leave at about 1, 2 and 3 s and fly for roughly 0.75 s, taking health from 30 to 20,
    // 10 and 0. The target is gone before the fourth reload ends near 4 s, so no fourth rocket
    // follows and the reticle has time to fill.
    runFor(6);
    EXPECT_FALSE(alive.alive());
    EXPECT_EQ(sounds, (std::vector<std::string>{"explosion", "explosion", "explosion", "big_explosion"}));
    // Nothing left under the centre: the reticle fills and waits.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Rockets, ATargetsHealthBarHangsOverItAndHidesBehindTheCameraOrFarAway) {
    struct Case {
        // Distances count from the camera at z = -5: z = 20 is about 25 units off and shown, z =
        // 40 is 45 off and hidden, and z = -10 lies behind it.
        glm::vec3 at;
        bool shown;
    } cases[] = {{{0, 0, 10}, true}, {{3, 0, 20}, true}, {{0, 0, 40}, false}, {{0, 0, -10}, false}};
    for (const Case& c : cases) {
        engine::GameObject* target = place("templates/enemy_target.json", c.at);
        // The bar is updated as the world runs, so one frame must pass before its state and place
        // are read.
        frames(1);
        engine::GameObject* bar = target->findChild("HealthBar/Frame");
        SCOPED_TRACE(c.at.z);
        EXPECT_EQ(bar->activeSelf(), c.shown);
        if (c.shown) {
            // The bar's centre must fall within one screen unit of the point 2.7 above the
            // target's origin, as this camera projects it.
            const glm::vec3 over = camera->worldToScreenPoint(c.at + glm::vec3(0, 2.7f, 0));
            const engine::UiRect drawn = bar->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_NEAR(drawn.center().x, over.x, 1);
            EXPECT_NEAR(drawn.center().y, over.y, 1);
        }
        w.destroy(target);
        frames(1);
    }
}

}  // namespace
}  // namespace parkour::test
