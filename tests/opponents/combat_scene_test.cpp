// The combat templates together as a level places them (the test scene
// data/test/scenes/combat.json), on the virtual clock: the launcher volume
// under the player switches the launcher on, the centre target goes down in
// three rockets and the launcher then waits over empty ground, the laser
// guard keeps attacking and always gives the player's speed back, a player
// stepping into the thief's volume meets its hit boxes as its attack clips
// switch them and dies of the first, and a minute of this leaves nothing behind and logs nothing.

#include "app/scene_services.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/paths.hpp"
#include "engine/ui/image.hpp"
#include "engine/world/world.hpp"
#include "level/health.hpp"
#include "level/level_manager.hpp"
#include "opponents/laser_attack_behaviour.hpp"
#include "opponents/rocket_launcher_handler.hpp"
#include "support/frame.hpp"

namespace parkour::test {
namespace {

// The combat scene is a yard, not a level: its level manager has no panels to queue.
inline bool noPanelInTheYard(std::string_view text) {
    return text.starts_with("LevelManager on \"LevelManager\": ") && text.ends_with("Panel is not set");
}


struct CombatScene : ::testing::Test {
    engine::World w;
    std::vector<std::string> problems;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        w.logger().addListener([&](engine::LogLevel l, std::string_view text, bool) {
            if (l != engine::LogLevel::Log && !noPanelInTheYard(text)) problems.emplace_back(text);
        });
        app::registerAllTypes(w);
        ASSERT_TRUE(app::installSceneLoading(w, engine::dataRoot()).ok());
        w.scenes().setBuildList({engine::SceneInfo{0, "CombatTest", "test/scenes/combat.json"}});
        engine::Status loaded = w.scenes().loadNow(0);
        ASSERT_TRUE(loaded) << loaded.error().message;
    }
    void runFor(double seconds) {
        double end = w.time().time() + seconds - 1e-9;
        while (w.time().time() < end) w.frame(test_support::kFrame);
    }
    template <class T>
    T* at(const char* path) {
        engine::GameObject* o = w.find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

TEST_F(CombatScene, AMinuteOfRocketsAndLasersEndsWithTheTargetDownAndThePlayerFree) {
    auto* speed = at<engine::NormalMovement>("Player/States");
    auto* laser = at<LaserAttackBehaviour>("LaserGuard");
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(laser, nullptr);
    runFor(0.5);
    EXPECT_TRUE(at<RocketLauncherHandler>("Player")->isActive);
    EXPECT_TRUE(w.find("Canvas/Reticle")->activeInHierarchy());
    EXPECT_TRUE(w.find("Player/Police/Launcher")->activeSelf());

    const auto target = w.find("TargetA")->handle();
    int beams = 0;
    bool wasBeaming = false;
    std::size_t objectsAt10 = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        w.frame(test_support::kFrame);
        if (laser->isBeaming() && !wasBeaming) ++beams;
        if (!laser->isBeaming() && wasBeaming) {
            EXPECT_FLOAT_EQ(speed->planarSpeedLimit(), 5);
        }
        wasBeaming = laser->isBeaming();
        if (frame == 600) objectsAt10 = w.objectCount();
    }
    EXPECT_FALSE(target.alive());
    EXPECT_FLOAT_EQ(at<Health>("TargetB")->currentHealth, 30);  // never under the centre
    EXPECT_FLOAT_EQ(at<engine::Image>("Canvas/Reticle/Fill")->fillAmount(), 1);
    // A pause of 1.5 to 3 s and 4.25 s of attack: about nine attacks a minute.
    EXPECT_GE(beams, 8);
    EXPECT_LE(beams, 11);
    EXPECT_LE(w.objectCount(), objectsAt10);  // rockets and their effects are all gone
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(CombatScene, ThePlayerInTheThiefsVolumeMeetsItsHitBoxesAsTheClipsSwitchThem) {
    // Collect what enters the player: the hit boxes are triggers tagged "EnemyHit".
    struct Hits : engine::Component {
        int* count = nullptr;
        void onTriggerEnter(const engine::Collider& other) override {
            if (other.gameObject().compareTag("EnemyHit")) ++*count;
        }
    };
    int hits = 0;
    w.find("Player")->addComponent<Hits>()->count = &hits;
    engine::GameObject* thief = w.find("Thief");
    auto* left = thief->findChild("LeftHitBox")->getComponent<engine::BoxCollider>();
    auto* right = thief->findChild("RightHitBox")->getComponent<engine::BoxCollider>();
    runFor(0.1);
    EXPECT_FALSE(left->enabled() || right->enabled());
    EXPECT_FALSE(at<LevelManager>("LevelManager")->isGameFailed);

    // Right in front of the thief, where both boxes reach.
    const glm::vec3 front = thief->transform().position() + thief->transform().forward() * 0.9f;
    at<engine::CharacterActor>("Player")->teleport(front);
    bool anyOn = false;
    for (int i = 0; i < 90; ++i) {
        w.frame(test_support::kFrame);
        anyOn = anyOn || left->enabled() || right->enabled();
    }
    EXPECT_TRUE(anyOn);
    EXPECT_GE(hits, 1);
    // Between swings (the first ended by 0.7 s, the next begins at 1.5 s) both are off again.
    EXPECT_FALSE(left->enabled() || right->enabled());
    runFor(3);
    EXPECT_GE(hits, 3);  // one swing every 1.5 s
    // The boxes carry their own way to the level: the first hit killed the player.
    EXPECT_TRUE(at<LevelManager>("LevelManager")->isGameFailed);
    EXPECT_FLOAT_EQ(at<engine::NormalMovement>("Player/States")->planarSpeedLimit(), 0);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace parkour::test
