/*
 * Drives a World by hand, one kFrame at a time, and compares the outcome with exact expected
 * values. Many tests attach Recorders that append to a CallLog, act between frames or from an
 * onUpdate hook, then compare the lines in order; clearing the log first leaves just the step
 * under test. Others read lookups, scene roots and transforms directly, and the last paces a
 * RealClock against a wall clock that moves on when told to sleep. The figures rest on 60 frames
 * making one second.
 */
#include <gtest/gtest.h>

#include "support/frame.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/world/world.hpp"
#include "recorder.hpp"

namespace engine::test {
namespace {

using test_support::kFrame;

// Matches substrings anywhere in the line, tag included: "c:update" goes and "c:disable" stays,
// but a tag such as "late" would drop its recorder's whole output.
std::vector<std::string> framesOff(const CallLog& log) {
    std::vector<std::string> out;
    for (auto& l : log.lines)
        if (l.find("update") == std::string::npos && l.find("late") == std::string::npos &&
            l.find("fixed") == std::string::npos)
            out.push_back(l);
    return out;
}

TEST(Lifecycle, CreationRunsAwakeAndEnableAtOnceAndStartBeforeFirstUpdate) {
    CallLog log;  // outlives the world: destruction callbacks still log
    World w;
    GameObject* o = w.createObject("A");
    o->addComponent<Recorder>(log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"awake", "enable"}));
    w.frame(kFrame);
    // The first frame covers less than a fixed step, so no fixed update yet.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

TEST(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    CallLog log;  // outlives the world: destruction callbacks still log
    World w;
    int fixed = 0;
    // Called once per fixed step, so the counter gives the number of steps taken whatever the
    // number of frames.
    w.physicsStep = [&](double dt) {
        EXPECT_DOUBLE_EQ(dt, 0.02);
        ++fixed;
    };
    w.createObject("A")->addComponent<Recorder>(log);
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 gives the 50 steps expected below.
    for (int i = 0; i < 60; ++i) w.frame(kFrame);
    EXPECT_EQ(fixed, 50);  // one second of game time
    w.time().setTimeScale(0);
    int updates = 0;
    log.clear();
    for (int i = 0; i < 60; ++i) w.frame(kFrame);
    // The recorder has no tag, so its lines are the bare callback names; each match adds one.
    for (auto& l : log.lines) updates += l == "update";
    EXPECT_EQ(fixed, 50);
    EXPECT_EQ(updates, 60);  // per-frame callbacks still run
    EXPECT_DOUBLE_EQ(w.time().deltaTime(), 0.0);
    // 120 frames passed in real time, although game time stood still for the second 60.
    EXPECT_NEAR(w.time().realtimeSinceStartup(), 2.0, 1e-9);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadAbsent) {
    CallLog log;  // outlives the world: destruction callbacks still log
    World w;
    GameObject* parent = w.createObject("P");
    GameObject* child = w.createObject("C", parent);
    auto* rec = child->addComponent<Recorder>(log, "c");
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(rec);
    w.frame(kFrame);
    log.clear();
    // Runs in the middle of the frame, after "update" is logged. Destroying the parent also dooms
    // the child, yet both handles and the component's must still resolve here.
    rec->onUpdate = [&] {
        w.destroy(parent);
        EXPECT_TRUE(hp && hc && hr);  // still there until the frame ends
    };
    w.frame(kFrame);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    // The child was active, so it is disabled before it is destroyed; the parent carries no
    // recorder and logs nothing.
    EXPECT_EQ(framesOff(log), (std::vector<std::string>{"c:disable", "c:destroy"}));
    EXPECT_EQ(w.find("P"), nullptr);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Lifecycle, ActivationCallbacksFollowTheHierarchy) {
    CallLog log;  // outlives the world: destruction callbacks still log
    World w;
    GameObject* root = w.createObject("Root");
    GameObject* a = w.createObject("A", root);
    GameObject* b = w.createObject("B", root);
    a->addComponent<Recorder>(log, "a");
    // Has to come before the component is added: on an active object addComponent would log
    // "b:awake" and "b:enable" at once.
    b->setActive(false);
    b->addComponent<Recorder>(log, "b");  // inactive: no awake yet
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:awake", "a:enable"}));
    log.clear();
    // Only "a" hears of this, since "b" was inactive already and has no enabled state to leave.
    root->setActive(false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:disable"}));
    EXPECT_FALSE(a->activeInHierarchy());
    log.clear();
    b->setActive(true);  // parent still inactive: nothing happens
    EXPECT_TRUE(log.lines.empty());
    // Both children become active in sibling order. "a" woke earlier and is just enabled again,
    // while "b" gets its first awake now.
    root->setActive(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:enable", "b:awake", "b:enable"}));
}

TEST(Lifecycle, ComponentDisableStopsUpdatesAndRestartsWithEnable) {
    CallLog log;  // outlives the world: destruction callbacks still log
    World w;
    auto* r = w.createObject("A")->addComponent<Recorder>(log);
    w.frame(kFrame);
    // Logs "disable" at once; the clear that follows removes it, so the next frame must add
    // nothing at all.
    r->setEnabled(false);
    log.clear();
    w.frame(kFrame);
    EXPECT_TRUE(log.lines.empty());
    r->setEnabled(true);
    // Hides "update" and "late" from the log, so that a wrongly repeated "awake" or "start" would
    // stand out beside "enable".
    r->recordFrames = false;
    w.frame(kFrame);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enable"}));
    r->recordFrames = true;
    log.clear();
    w.frame(kFrame);
    EXPECT_EQ(log.lines.back(), "late");
}

TEST(Lifecycle, ObjectCreatedInUpdateStartsNextFrameNotInsideTheCall) {
    CallLog log;  // outlives the world: destruction callbacks still log
    World w;
    auto* spawner = w.createObject("Spawner")->addComponent<Recorder>(log, "s");
    spawner->recordFrames = false;
    w.frame(kFrame);
    log.clear();
    Recorder* made = nullptr;
    bool spawned = false;
    // The hook runs in each of the spawner's updates, so the flag limits it to one copy.
    spawner->onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        made = w.createObject("Copy")->addComponent<Recorder>(log, "copy");
        made->recordFrames = false;
        // Marks the end of the creating call: awake and enable must come before it, and
        // "copy:start" must not appear in this frame.
        log.add("after-create");
    };
    w.frame(kFrame);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"copy:awake", "copy:enable", "after-create"}));
    w.frame(kFrame);
    EXPECT_EQ(log.lines.back(), "copy:start");
}

TEST(Lifecycle, PauseAndResumeReachEnabledComponents) {
    CallLog log;  // outlives the world: destruction callbacks still log
    World w;
    // With frame callbacks muted, the log can be compared whole against just the pause and resume
    // lines.
    w.createObject("A")->addComponent<Recorder>(log)->recordFrames = false;
    w.frame(kFrame);
    log.clear();
    w.setApplicationPaused(true);
    w.frame(kFrame);  // the driver runs no frames in the background; a stray one is ignored
    w.advanceRealTime(5);
    w.setApplicationPaused(false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"pause", "resume"}));
    // One counted frame plus the 5 s reported by advanceRealTime; the frame run while paused adds
    // neither time nor a frame count.
    EXPECT_NEAR(w.time().realtimeSinceStartup(), kFrame + 5, 1e-9);
    EXPECT_EQ(w.time().frameCount(), 1);
}

TEST(Lifecycle, FindByPathCoversKeptObjectsAndInactiveChildren) {
    World w;
    GameObject* canvas = w.createObject("Canvas");
    GameObject* panel = w.createObject("Panel", canvas);
    GameObject* button = w.createObject("Button", panel);
    // Makes the button inactive through its parent while its own flag stays on; path lookup must
    // still reach it, name lookup must not.
    panel->setActive(false);
    GameObject* kept = w.createObject("Services");
    w.dontDestroyOnLoad(kept);
    EXPECT_EQ(w.find("Canvas/Panel/Button"), button);
    EXPECT_EQ(w.find("Services"), kept);
    EXPECT_EQ(w.find("Canvas/Nope"), nullptr);
    EXPECT_EQ(button->path(), "Canvas/Panel/Button");
    EXPECT_EQ(w.findByName("Button"), nullptr);  // inactive objects are not found by name
    struct Marker : Component {};
    button->addComponent<Marker>();
    EXPECT_EQ(canvas->getComponentInChildren<Marker>(), nullptr);
    // The true argument includes inactive objects in the search; without it, the call above finds
    // no Marker.
    EXPECT_NE(canvas->getComponentInChildren<Marker>(true), nullptr);
}

// The argument names the scene to spare, not the one to destroy. Passing 5 leaves "First" and
// removes "Second" and also "Kept", which dontDestroyOnLoad took out of normal scene switches but
// not out of this call.
TEST(Lifecycle, DestroySceneKeepsOnlyTheSceneItIsGiven) {
    World w;
    auto rootIn = [&](const char* name, SceneId scene) {
        // A root is made in two steps, built into the given scene first and activated afterwards.
        GameObject* o = w.createBuildingObject(name, nullptr, scene);
        w.activateBuilt({o});
        return o;
    };
    rootIn("First", 5);
    rootIn("Second", 6);
    w.dontDestroyOnLoad(rootIn("Kept", 6));
    w.destroyScene(5);
    std::vector<std::string> left;
    for (GameObject* r : w.rootObjects()) left.push_back(r->name());
    EXPECT_EQ(left, std::vector<std::string>{"First"});

    // Spares kept objects and removes the rest. "Kept" went in the call before, so removing
    // "First" leaves no roots.
    w.destroyScene(kKeptScene);  // what a scene switch does
    EXPECT_TRUE(w.rootObjects().empty());
}

TEST(Lifecycle, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    CallLog log;
    World w;
    // The exceptions are expected, so they stay off the test output and are read through the
    // listener instead.
    w.logger().setStderr(false);
    std::vector<std::string> exceptions;
    w.logger().addListener([&](LogLevel l, std::string_view text, bool) {
        if (l == LogLevel::Exception) exceptions.emplace_back(text);
    });
    auto* bad = w.createObject("Bad")->addComponent<Recorder>(log, "bad");
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    w.createObject("Good")->addComponent<Recorder>(log, "good");
    w.frame(kFrame);
    w.frame(kFrame);
    // An ASSERT, because the next lines index the vector. The hook throws in both frames, so
    // throwing once does not stop the component from being updated again.
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_NE(exceptions[0].find("boom"), std::string::npos);
    EXPECT_NE(exceptions[0].find("\"Bad\""), std::string::npos);
    // Two updates, one per frame: the other object's exception cost this one neither.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "good:update"), 2);
}

TEST(Transform, EulerAnglesRoundTripInZxyOrder) {
    // Yaw 90 then pitch 30: forward ends up pointing along +X, tilted down.
    glm::quat q = quatFromEuler({30, 90, 0});
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    // Pitch 30 turns (0, 0, 1) into (0, -0.5, 0.866), then yaw 90 swings z onto x, giving about
    // (0.866, -0.5, 0).
    EXPECT_NEAR(f.x, std::cos(glm::radians(30.0f)), 1e-5);
    EXPECT_NEAR(f.y, -std::sin(glm::radians(30.0f)), 1e-5);
    // Angles such as 270 and 350 must come back as they went in, not as -90 and -10, though both
    // describe the same rotation.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        glm::vec3 back = eulerFromQuat(quatFromEuler(e));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3) << e[0] << "," << e[1] << "," << e[2];
    }
}

TEST(Lifecycle, ReparentKeepsWorldPosition) {
    World w;
    GameObject* a = w.createObject("A");
    a->transform().setPosition({10, 0, 0});
    a->transform().setLocalScale({2, 2, 2});
    GameObject* b = w.createObject("B");
    b->transform().setPosition({11, 1, 0});
    b->setParent(a);
    EXPECT_NEAR(b->transform().position().x, 11, 1e-5);
    // The world offset from the parent is 11 - 10 = 1, and the parent's scale of 2 halves it to
    // 0.5.
    EXPECT_NEAR(b->transform().localPosition().x, 0.5, 1e-5);
    b->setParent(nullptr);
    EXPECT_NEAR(b->transform().position().y, 1, 1e-5);
}

}  // namespace
}  // namespace engine::test

#include "engine/core/frame_clock.hpp"

namespace engine::test {
namespace {

// A fake steady clock: sleeping moves it on, so pacing is checked without waiting.
struct FakeWall {
    // Starts away from zero, so a first delta measured from zero would show up as 100 s instead of
    // one frame.
    double now = 100.0;
    std::vector<double> sleeps;
};

TEST(RealClock, PacesToTheTimeSettingsAndStartsAfreshAfterTheBackground) {
    FakeWall wall;
    // The arguments are the display's refresh rate, the source of the current time and the sleep
    // function.
    RealClock clock(
        120, [&] { return wall.now; },
        [&](double s) {
            wall.sleeps.push_back(s);
            wall.now += s;
        });
    Time time;  // vSyncCount 1 by default: the display's 120 Hz
    EXPECT_NEAR(clock.nextFrame(time), 1.0 / 120, 1e-12);
    wall.now += 0.002;  // the frame's work took 2 ms
    EXPECT_NEAR(clock.nextFrame(time), 1.0 / 120, 1e-12);
    // A 120 Hz frame lasts about 8.33 ms; with 2 ms spent on work, the clock sleeps the remaining
    // 6.33 ms.
    EXPECT_NEAR(wall.sleeps.back(), 1.0 / 120 - 0.002, 1e-12);
    time.setVSyncCount(0);
    // Takes effect because vSyncCount is 0. At 30 Hz a frame has 33.3 ms, which the 50 ms below
    // overruns.
    time.setTargetFrameRate(30);
    wall.now += 0.050;  // a slow frame: no sleep, the delta is what passed
    std::size_t sleepsBefore = wall.sleeps.size();
    EXPECT_NEAR(clock.nextFrame(time), 0.050, 1e-12);
    EXPECT_EQ(wall.sleeps.size(), sleepsBefore);
    // The 5 s away must not turn up in the next delta, which is a single 1/30 s interval.
    clock.away(5.0);
    EXPECT_NEAR(clock.nextFrame(time), 1.0 / 30, 1e-12);
    // With no vSync and no target rate, the interval falls back to the refresh rate passed in,
    // here 90 Hz.
    time.setTargetFrameRate(-1);
    EXPECT_NEAR(RealClock::frameInterval(time, 90), 1.0 / 90, 1e-12);

    // A window whose swap waits for the refresh paces vSyncCount itself: no second wait.
    clock.setDisplayPaced(true);
    time.setVSyncCount(1);
    (void)clock.nextFrame(time);
    // The discarded call above set a new starting point, so the next delta covers just the 2 ms
    // added here.
    sleepsBefore = wall.sleeps.size();
    wall.now += 0.002;
    EXPECT_NEAR(clock.nextFrame(time), 0.002, 1e-12);
    EXPECT_EQ(wall.sleeps.size(), sleepsBefore);
    time.setVSyncCount(0);  // the target frame rate is still the clock's to keep
    time.setTargetFrameRate(30);
    (void)clock.nextFrame(time);
    EXPECT_GT(wall.sleeps.size(), sleepsBefore);
}

}  // namespace
}  // namespace engine::test
