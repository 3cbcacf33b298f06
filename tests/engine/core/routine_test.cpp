/*
 * Starts coroutines on a Host component and checks on which frame each one resumes, ends or is
 * stopped. A body runs inside startRoutine up to its first wait, and later frames of the world
 * resume it. Bodies append words to the fixture's log, many with "@" and the frame count, so one
 * comparison covers both order and timing. With 60 frames to the second, a wait of 0.5 s ends 30
 * frames on.
 */
#include <gtest/gtest.h>

#include "support/frame.hpp"

#include "engine/world/world.hpp"
#include "recorder.hpp"
#include "support/warnings.hpp"

namespace engine::test {
namespace {

using test_support::kFrame;

struct Host : Component {
    // Set by the test after the component is made; bodies that log use it unchecked.
    std::vector<std::string>* log = nullptr;
    int ticks = 0;

    Routine waitGame(double s) {
        log->push_back("before");
        co_await WaitForSeconds(s);
        log->push_back("after@" + std::to_string(world().time().frameCount()));
    }
    Routine waitReal(double s) {
        co_await WaitForSecondsRealtime(s);
        log->push_back("real@" + std::to_string(world().time().frameCount()));
    }
    // Counts one tick on starting and one per resumed frame, so ticks is one more than the frames
    // it lived through.
    Routine ticker() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // With zero frames it reaches no co_await and finishes without suspending, which lets the
    // parent go on within the same call.
    Routine child(int frames) {
        log->push_back("child-start");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        log->push_back("child-end");
    }
    Routine parent(int childFrames) {
        log->push_back("parent-start");
        co_await child(childFrames);
        log->push_back("parent-end@" + std::to_string(world().time().frameCount()));
    }
    // Filled from startRoutine's return value, so it is not yet set while the body runs for the
    // first time.
    RoutineHandle self;
    Routine stopsItself() {
        // Gives the caller a frame to store the handle in self before it is used.
        co_await NextFrame{};
        // Does not cut the body short: the next line still runs, and the stop takes hold at the
        // following co_await.
        stopRoutine(self);
        log->push_back("still-running-until-next-wait");
        co_await NextFrame{};
        log->push_back("never");
    }
    Routine until(std::function<bool()> c) {
        co_await WaitUntil(std::move(c));
        log->push_back("until@" + std::to_string(world().time().frameCount()));
    }
    void Fire() { log->push_back("fired@" + std::to_string(world().time().frameCount())); }

    // Counts its own resumes in `counts[i]`.
    std::vector<int> counts;
    // The index must lie inside counts, so the test sizes that vector before starting any counter.
    Routine counter(std::size_t i) {
        while (true) {
            ++counts[i];
            co_await NextFrame{};
        }
    }
    Routine untilThenFrame(std::shared_ptr<int> token) {
        // In a local: g++ 12 destroys a lambda built inside a co_await
        // expression twice (docs/conventions.md).
        WaitUntil wait([token] { return true; });
        co_await wait;
        co_await NextFrame{};
        log->push_back("done");
    }
    // A local whose destructor stops the routine it lives in.
    struct StopsOnExit {
        Host* host;
        // When the routine is being torn down by a stop, this asks to stop it a second time; the
        // scheduler has to cope with that.
        ~StopsOnExit() { host->stopRoutine(host->self); }
    };
    Routine stopsOnExit() {
        StopsOnExit guard{this};
        while (true) co_await NextFrame{};
    }
};

struct RoutineTest : ::testing::Test {
    // Declared before the world, so it is destroyed after it and outlives the routines that write
    // to it.
    std::vector<std::string> log;
    World w;
    Host* host = nullptr;
    void SetUp() override {
        host = w.createObject("Host")->addComponent<Host>();
        host->log = &log;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) w.frame(kFrame);
    }
};

TEST_F(RoutineTest, BodyRunsAtOnceAndGameWaitEndsOnTheFirstFrameCoveringIt) {
    host->startRoutine(host->waitGame(2.0));
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    run(121);
    // Started before frame 1 at t=0: 2 s of game time are covered at frame 120.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after@120"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealOnes) {
    w.time().setTimeScale(0);
    host->startRoutine(host->waitGame(0.5));
    host->startRoutine(host->waitReal(0.5));
    run(600);
    // The real wait ends after 30 frames of 1/60 s, while the game wait makes no progress in 600.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "real@30"}));
    w.time().setTimeScale(1);
    run(30);
    // Its whole 0.5 s was still to run, so it takes 30 more frames after 600.
    EXPECT_EQ(log.back(), "after@630");
}

TEST_F(RoutineTest, ZeroWaitsStillYieldAFrame) {
    host->startRoutine(host->waitGame(0));
    EXPECT_EQ(log.size(), 1u);
    run(1);
    EXPECT_EQ(log.back(), "after@1");
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsRoutinesDisablingTheComponentDoesNot) {
    auto h = host->startRoutine(host->ticker());
    run(3);
    host->setEnabled(false);
    run(3);
    // One tick at the start, three while enabled and three while disabled.
    EXPECT_EQ(host->ticks, 7);
    EXPECT_TRUE(w.routines().running(h));
    host->gameObject().setActive(false);
    // Checked without running a frame: deactivation ends the routine at once.
    EXPECT_FALSE(w.routines().running(h));
    host->gameObject().setActive(true);
    run(3);
    EXPECT_EQ(host->ticks, 7);  // not restarted by reactivation
}

TEST_F(RoutineTest, AComponentOnNoObjectStartsNothingAndSaysSo) {
    // The loose component has no object to lead it to a world, so its warning is expected in the
    // current world's logger, the one watched here.
    w.makeCurrent();
    w.logger().setStderr(false);
    std::vector<std::string> warnings;
    test_support::collectWarnings(w.logger(), warnings);
    Host loose;
    loose.log = &log;
    // Calling waitGame only creates the routine. Its body waits for startRoutine, which refuses,
    // so "before" is not logged.
    EXPECT_FALSE(loose.startRoutine(loose.waitGame(0)).valid());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("on no object"), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.empty()) << "the routine's body must not run";
}

TEST_F(RoutineTest, RoutinesOfADestroyedObjectEnd) {
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool released = false;
    struct Holder : Component {
        Routine hold(bool* flag) {
            Guard g{flag};
            // Far longer than the test runs, so the guard can be released only by the frame being
            // destroyed.
            co_await WaitForSeconds(100);
        }
    };
    auto* h = w.createObject("X")->addComponent<Holder>();
    auto handle = h->startRoutine(h->hold(&released));
    w.destroy(&h->gameObject());
    run(1);
    EXPECT_TRUE(released);  // the suspended frame was destroyed, its locals released
    EXPECT_FALSE(w.routines().running(handle));
}

TEST_F(RoutineTest, ChildRoutineIsAwaitedAndAnInstantChildContinuesAtOnce) {
    host->startRoutine(host->parent(0));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end@0"}));
    log.clear();
    host->startRoutine(host->parent(2));
    run(3);
    // The child waits for two frames, and the parent goes on in the same frame the child ends, not
    // one later.
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end@2"}));
}

TEST_F(RoutineTest, StopByHandleAndSelfStop) {
    auto h = host->startRoutine(host->ticker());
    host->stopRoutine(h);
    // stopRoutine also clears the handle it is given.
    EXPECT_FALSE(h.valid());
    run(2);
    // The single tick came from starting; the two frames after the stop added none.
    EXPECT_EQ(host->ticks, 1);
    host->self = host->startRoutine(host->stopsItself());
    run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"still-running-until-next-wait"}));
}

TEST_F(RoutineTest, StoppingManyLeavesTheRestRunningAndReachableByHandle) {
    constexpr std::size_t kCount = 40;
    host->counts.assign(kCount, 0);
    std::vector<RoutineHandle> handles;
    for (std::size_t i = 0; i < kCount; ++i) handles.push_back(host->startRoutine(host->counter(i)));
    // Most end, so the scheduler's list is compacted: the rest must keep
    // their place in the pass and answer to their handles.
    for (std::size_t i = 0; i < kCount; ++i)
        if (i % 4 != 0) host->stopRoutine(handles[i]);
    log.clear();
    host->startRoutine(host->parent(3));  // waits on a child across the compaction
    run(4);
    // Every fourth counter ran at its start and in four frames, making 5; the stopped ones stay at
    // 1.
    for (std::size_t i = 0; i < kCount; ++i) EXPECT_EQ(host->counts[i], i % 4 == 0 ? 5 : 1) << "routine " << i;
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end@3"}));
    // 40 / 4 = 10 counters are left, as the parent and its child have finished by now.
    EXPECT_EQ(w.routines().count(), kCount / 4);
    host->stopRoutine(handles[8]);
    run(1);
    EXPECT_EQ(host->counts[8], 5);
    // Stopping number 8 must hit that routine alone, so its neighbour among the survivors goes
    // from 5 to 6.
    EXPECT_EQ(host->counts[12], 6);
}

TEST_F(RoutineTest, ALocalThatStopsItsOwnRoutineAsItGoesEndsItOnce) {
    host->self = host->startRoutine(host->stopsOnExit());
    // A separate copy to stop and query with, since the guard's destructor works on host->self.
    RoutineHandle h = host->self;
    run(2);
    w.routines().stop(h);  // the guard's destructor stops it again while its frame goes
    EXPECT_FALSE(w.routines().running(h));
    EXPECT_EQ(w.routines().count(), 0u);
    host->self = host->startRoutine(host->stopsOnExit());
    w.destroy(&host->gameObject());  // and while its object is destroyed
    run(1);
    EXPECT_EQ(w.routines().count(), 0u);
}

TEST_F(RoutineTest, AConditionIsReleasedWhenTheNextWaitBegins) {
    auto token = std::make_shared<int>(0);
    // Watches the token without adding to its use count; the test's own pointer is moved into the
    // routine.
    std::weak_ptr<int> watch = token;
    host->startRoutine(host->untilThenFrame(std::move(token)));
    run(1);  // the condition held: the routine now waits a frame
    // The parameter and the local awaiter keep it; the wait's own copy is gone.
    EXPECT_EQ(watch.use_count(), 2);
    run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    // The body has ended and its frame is gone, taking the last two owners with it.
    EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineTest, ConditionIsTestedOncePerFrame) {
    int calls = 0;
    // The first test comes on frame 1, not on starting, so the third call falls on frame 3. The
    // two extra frames show that testing stops once it holds.
    host->startRoutine(host->until([&] { return ++calls == 3; }));
    run(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"until@3"}));
}

TEST_F(RoutineTest, InvokeCountsGameTimeAndZeroDelayRunsNextFrame) {
    host->invokeAfter([&] { host->Fire(); }, 0);
    EXPECT_TRUE(log.empty());
    run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fired@1"}));
    log.clear();
    host->invokeAfter([&] { host->Fire(); }, 1.0);
    w.time().setTimeScale(0.5);
    run(121);
    // At half speed 1 s of game time takes 120 frames, counted from frame 1.
    EXPECT_EQ(log, (std::vector<std::string>{"fired@121"}));
}

TEST_F(RoutineTest, InvokeOnADestroyedComponentIsDropped) {
    host->invokeAfter([&] { log.push_back("ran"); }, 0.1);
    // Removes the component alone. The delay of 0.1 s is 6 frames, well within the 20 run next.
    w.destroy(host);
    run(20);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject().setActive(false);
    auto h = host->startRoutine(host->ticker());
    EXPECT_FALSE(h.valid());
    // On an active object the body would have ticked once straight away.
    EXPECT_EQ(host->ticks, 0);
}

}  // namespace
}  // namespace engine::test
