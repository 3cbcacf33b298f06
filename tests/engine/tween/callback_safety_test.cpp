/*
 * Tween callbacks here kill, complete, create and re-enter tweens while an update pass is still
 * running, and the tests check that the pass copes. The fixture owns a TweenClock: a test queues
 * tweens on clock.tweens, moves time with step() or run(count, delta), then reads the counters,
 * values and logs its callbacks filled by reference. Creation order matters in several tests,
 * because tweens take their turns in that order within a pass. The last test uses a bare
 * TweenManager instead, to see how handles behave once it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tween_clock.hpp"

namespace engine::test {
namespace {

class CallbackSafety : public ::testing::Test {
protected:
    // The setter does nothing, so updates is the one trace this tween leaves. It is captured by
    // reference and must outlive the stepping.
    TweenHandle counter(int& updates, double duration = 1.0) {
        return clock.tweens.fromTo(0, 1, [](float) {}, duration).onUpdate([&updates] { ++updates; });
    }
    TweenClock clock;
};

TEST_F(CallbackSafety, ATweenKillingItselfFromOnUpdateStopsAtOnce) {
    int updates = 0, completes = 0;
    float value = 0;
    // The callback is built before the handle it needs exists. Sharing the handle lets the
    // assignment below reach the copy of the pointer held in the lambda; capturing a plain handle
    // by value would keep an empty one.
    auto h = std::make_shared<TweenHandle>();
    *h = clock.tweens.fromTo(0, 1, [&](float v) { value = v; }, 1.0)
             .setEase(Ease::Linear)
             .onUpdate([&, h] {
                 if (++updates == 3) h->kill();
             })
             .onComplete([&] { ++completes; });
    // Runs 10 s, far past the 1 s duration, so a tween that survived its kill would show up in
    // completes. The third update falls at 0.3 s, hence the linear value 0.3.
    clock.run(100, 0.1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    EXPECT_FALSE(h->isActive());
}

TEST_F(CallbackSafety, CompletingItselfFromOnUpdateEndsOnceAtTheEndValue) {
    int completes = 0;
    float value = 0;
    auto h = std::make_shared<TweenHandle>();
    *h = clock.tweens.fromTo(0, 1, [&](float v) { value = v; }, 1.0)
             .onUpdate([h] { h->kill(true); })
             .onComplete([&] { ++completes; });
    // The kill completes the tween in the first step; the other steps pass its natural end at 1 s,
    // where a second completion would show.
    clock.run(20, 0.1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 1.0f);
}

// Tweens later in the running list must see a kill from an earlier one's
// callback in the same pass (the overlay closing kills the countdown).
TEST_F(CallbackSafety, KillingAnotherTweenFromACallbackTakesEffectInTheSamePass) {
    int laterUpdates = 0;
    TweenHandle later;
    // Created first so that it runs before later in the pass. Capturing later by reference is
    // enough, as it is assigned before the first step.
    clock.tweens.delayedCall(0.25, [&] { later.kill(); });
    later = counter(laterUpdates);
    clock.run(10, 0.1);
    EXPECT_EQ(laterUpdates, 2);  // frames 1 and 2; killed before its turn in frame 3
}

TEST_F(CallbackSafety, KillAllFromACallbackStopsEverythingIncludingTheCaller) {
    int updatesA = 0, updatesB = 0, callerUpdates = 0, completes = 0;
    counter(updatesA);
    clock.tweens.fromTo(0, 1, [](float) {}, 1.0)
        .onUpdate([&] {
            // In frame 2 the first counter has already had its turn and the last has not, which
            // gives 2 updates for A and 1 for B.
            if (++callerUpdates == 2) clock.tweens.killAll();
        })
        .onComplete([&] { ++completes; });
    counter(updatesB);
    clock.run(10, 0.1);
    EXPECT_EQ(updatesA, 2);
    EXPECT_EQ(callerUpdates, 2);
    EXPECT_EQ(updatesB, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(clock.tweens.activeCount(), 0u);
}

// New tweens made in a callback join the next pass, whatever their delay:
// they are not stepped by the pass that made them.
TEST_F(CallbackSafety, TweensCreatedInACallbackStartOnTheNextPass) {
    std::vector<std::string> log;
    float value = -1;
    clock.tweens.delayedCall(0.1, [&] {
        log.push_back("made@" + std::to_string(clock.frames));
        clock.tweens.fromTo(0, 1, [&](float v) { value = v; }, 0.2)
            .setEase(Ease::Linear)
            .onStart([&] { log.push_back("start@" + std::to_string(clock.frames)); });
    });
    clock.step(0.1);
    EXPECT_EQ(value, -1.0f);
    clock.step(0.1);
    // One 0.1 s step of a 0.2 s tween gives 0.5. Had the creating pass stepped it too, it would
    // already stand at 1.
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(log, (std::vector<std::string>{"made@1", "start@2"}));
}

// The classic restart: a button pulse kills its running tween from a callback
// and starts a fresh one; many times over, the old slots get reused and old
// handles must never reach the new tweens.
TEST_F(CallbackSafety, RestartingFromCallbacksReusesSlotsWithoutConfusingHandles) {
    std::vector<TweenHandle> old;
    TweenHandle current;
    int restarts = 0;
    // A std::function, so that the lambda can call itself by reference. From the second call on,
    // it runs inside the onComplete of the very tween that current.kill() names.
    std::function<void()> restart = [&] {
        old.push_back(current);
        current.kill();
        current = clock.tweens.fromTo(0, 1, [](float) {}, 0.05).onComplete([&] {
            if (++restarts < 50) restart();
        });
    };
    restart();
    // A 0.05 s tween ends within one 0.1 s step, so 200 steps leave ample room for the 50
    // restarts.
    clock.run(200, 0.1);
    EXPECT_EQ(restarts, 50);
    EXPECT_FALSE(current.isActive());

    TweenHandle fresh = clock.tweens.fromTo(0, 1, [](float) {}, 10.0);
    // The first entry is the empty handle that current held before the first restart; the others
    // name finished tweens. Killing them must leave fresh running.
    for (const auto& h : old) {
        EXPECT_FALSE(h.isActive());
        EXPECT_FALSE(h == fresh);
        h.kill();
    }
    EXPECT_TRUE(fresh.isActive());
}

TEST_F(CallbackSafety, SequenceCallbackKillingItsSequenceSkipsTheRest) {
    std::vector<std::string> log;
    auto seq = std::make_shared<SequenceHandle>();
    float value = -1;
    *seq = clock.tweens.sequence()
               .appendCallback([&, seq] {
                   log.push_back("cb");
                   seq->kill();
               })
               .append(clock.tweens.fromTo(0, 1, [&](float v) { value = v; }, 0.1))
               .onComplete([&] { log.push_back("done"); });
    // The callback and the tween both sit at time 0, so one step reaches both. The kill must
    // therefore stop the sequence in the middle of that step, before the tween writes over -1.
    clock.run(5, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"cb"}));
    EXPECT_EQ(value, -1.0f);
}

TEST_F(CallbackSafety, KillTweensOfWithCompleteFromACallbackCompletesEachOnce) {
    struct Target : Object {};
    Target target;
    int completes = 0;
    for (int i = 0; i < 3; ++i)
        clock.tweens.fromTo(0, 1, [](float) {}, 5.0).setTarget(Handle<Object>(&target)).onComplete([&] {
            ++completes;
            clock.tweens.killTweensOf(&target, true);  // re-entered from each completion
        });
    clock.tweens.delayedCall(0.1, [&] { clock.tweens.killTweensOf(&target, true); });
    // Covers 0.5 s of 5 s tweens, so the completions come from the kills and not from time running
    // out.
    clock.run(5, 0.1);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(clock.tweens.isTweening(&target));
}

TEST_F(CallbackSafety, UpdateCalledFromACallbackIsIgnored) {
    int updates = 0;
    counter(updates);
    // The counter was created first and has had its update by now; a nested pass would give it a
    // second one.
    clock.tweens.delayedCall(0, [&] { clock.tweens.update(1.0, 1.0); });
    clock.step(0.1);
    EXPECT_EQ(updates, 1);
}

TEST(TweenHandleLifetime, HandlesOutlivingTheirManagerReadInactive) {
    TweenHandle h;
    SequenceHandle s;
    {
        TweenManager tweens;
        h = tweens.fromTo(0, 1, [](float) {}, 1.0);
        s = tweens.sequence();
        EXPECT_TRUE(h.isActive());
    }
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(h.isPlaying());
    // With the manager gone, these calls must do nothing, yet still return handles that can be
    // chained.
    h.kill(true);
    h.setEase(Ease::InQuad).setDelay(1).onComplete([] {});
    s.appendInterval(1).append(h);
    EXPECT_EQ(s.duration(), 0.0);
    EXPECT_FALSE(TweenHandle{}.isActive());
}

}  // namespace
}  // namespace engine::test
