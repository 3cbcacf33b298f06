/*
 * Loads JSON scenes from the fixtures folder and checks when the old scene's objects go and the
 * new one's wake and start. SetUp registers Probe, listens to the journal and loads scene 0, named
 * "First", before each test. Probes then write lines such as "a:awake@0", made of label, callback
 * and frame count, and the journal adds the scene events with their frames.
 */
#include <gtest/gtest.h>

#include "support/frame.hpp"

#include "engine/world/world.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine::test {
namespace {

using test_support::kFrame;

// A global because the scene loader creates the probes, leaving no place to hand them a log.
std::vector<std::string>* gLog = nullptr;  // test-local sink for Probe

struct Probe : Component {
    // Filled from the scene's "label" field before awake runs, so even the first line carries it.
    std::string label;
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void start() override { rec("start"); }
    void update() override { rec("update"); }
    void onDestroy() override { rec("destroy"); }
    void rec(const std::string& what) {
        // TearDown clears the sink before the fixture's world is destroyed, so callbacks from that
        // destruction write nothing.
        if (gLog) gLog->push_back(label + ":" + what + "@" + std::to_string(world().time().frameCount()));
    }
};

struct SceneLoadTest : ::testing::Test {
    std::vector<std::string> log;
    World w;
    std::vector<std::string> journal;

    void SetUp() override {
        gLog = &log;
        w.logger().setStderr(false);
        // Must come before the load below, which creates probes by this registered name.
        w.types().component<Probe>("Probe").field("label", &Probe::label);
        ASSERT_TRUE(useJsonScenes(w, FIXTURES));
        // Set before the first load, so that its request and completion at frame 0 are caught too.
        w.journal().setSink([this](const ojson& l) {
            if (l["kind"] == "scene") journal.push_back(l["event"].get<std::string>() + " " + l["name"].get<std::string>() + "@" +
                                                        std::to_string(l["frame"].get<long long>()));
        });
        // Completes within the call, so tests begin with "First" awake and enabled but not
        // started.
        ASSERT_TRUE(w.scenes().loadNow(0));
    }
    void TearDown() override { gLog = nullptr; }
    // Matches a substring of the whole line, label included, and keeps the log's order.
    std::vector<std::string> matching(const std::string& what) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.find(what) != std::string::npos) out.push_back(l);
        return out;
    }
};

TEST_F(SceneLoadTest, EveryObjectIsCreatedAndEnabledBeforeAnyStarts) {
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake@0", "a:enable@0", "b:awake@0", "b:enable@0"}));
    w.frame(kFrame);
    EXPECT_EQ(matching("start"), (std::vector<std::string>{"a:start@1", "b:start@1"}));
    EXPECT_EQ(w.scenes().activeScene().name, "First");
}

TEST_F(SceneLoadTest, SingleLoadReplacesTheSceneAtTheEndOfTheRequestingFrame) {
    w.frame(kFrame);
    // A handle rather than a pointer, as it is read again after the object is destroyed.
    Handle<GameObject> a(w.find("A"));
    GameObject* kept = w.createObject("Kept");
    w.dontDestroyOnLoad(kept);
    log.clear();
    ASSERT_TRUE(w.scenes().loadScene("Second"));
    EXPECT_TRUE(a);  // nothing changes inside the requesting call
    w.frame(kFrame);
    EXPECT_FALSE(a);
    EXPECT_EQ(w.scenes().activeScene().name, "Second");
    EXPECT_NE(w.find("Kept"), nullptr);
    EXPECT_NE(w.find("C/D"), nullptr);
    // Old scene ran its frame, then went; the new one woke in the same frame and starts in the next.
    EXPECT_EQ(log, (std::vector<std::string>{"a:update@2", "b:update@2", "a:destroy@2", "b:destroy@2", "c:awake@2",
                                             "c:enable@2", "d:awake@2", "d:enable@2"}));
    w.frame(kFrame);
    EXPECT_EQ(matching("start"), (std::vector<std::string>{"c:start@3", "d:start@3"}));
    // The request falls between frames 1 and 2, so it is stamped 1 and the load that ends the next
    // frame is stamped 2.
    EXPECT_EQ(journal, (std::vector<std::string>{"load_requested First@0", "loaded First@0", "load_requested Second@1", "loaded Second@2"}));
}

TEST_F(SceneLoadTest, AsyncLoadCompletesOnALaterFrameWhileTheOldSceneRuns) {
    w.frame(kFrame);
    auto op = w.scenes().loadSceneAsync(1);
    ASSERT_TRUE(op);
    w.frame(kFrame);  // requesting frame: same frame as the request, not yet done
    EXPECT_FALSE(op.value()->isDone);
    EXPECT_EQ(w.scenes().activeScene().name, "First");
    w.frame(kFrame);
    EXPECT_TRUE(op.value()->isDone);
    EXPECT_EQ(w.scenes().activeScene().name, "Second");
    // Frames 1, 2 and 3: the old scene still updates in the frame that completes the load.
    EXPECT_EQ(matching("a:update").size(), 3u);
}

TEST_F(SceneLoadTest, AFailedLoadLeavesTheCurrentSceneAndSaysWhy) {
    std::string reported;
    // Each error overwrites the last, so the text checked below belongs to "Nowhere".
    w.scenes().onLoadError = [&](const Error& e) { reported = e.message; };
    EXPECT_FALSE(w.scenes().loadScene("Broken"));
    EXPECT_FALSE(w.scenes().loadScene("Nowhere"));
    EXPECT_NE(reported.find("Nowhere"), std::string::npos);
    w.frame(kFrame);
    EXPECT_EQ(w.scenes().activeScene().name, "First");
    // The error stays readable after a frame has run with the old scene.
    ASSERT_TRUE(w.scenes().lastError());
}

TEST_F(SceneLoadTest, DelayedCallOutlivesTheSceneAndFindsItsOldTargetsAbsent) {
    w.frame(kFrame);
    Handle<Probe> a(w.find("A")->getComponent<Probe>());
    bool fired = false, targetGone = false;
    w.tweens().delayedCall(0.5, [&] {
        fired = true;
        targetGone = !a;
    });
    auto moving = w.tweens().moveTo(w.find("B")->transform(), {5, 0, 0}, 1.0);
    ASSERT_TRUE(w.scenes().loadScene("Second"));
    w.time().setTimeScale(0);  // delayed calls count real time
    // 40 frames are about 0.67 s: past the 0.5 s delay, but short of the 1 s tween, which
    // therefore cannot have ended by finishing.
    for (int i = 0; i < 40; ++i) w.frame(kFrame);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(targetGone);
    EXPECT_FALSE(moving.isActive());  // its transform went with the old scene
}

}  // namespace
}  // namespace engine::test
