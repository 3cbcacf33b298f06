#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_clock.hpp"

namespace engine::test {
namespace {

// A sequence of recorded float tweens; every piece logs "name@frame" on start
// and completion so timing shows as frames.
class SequenceTest : public ::testing::Test {
protected:
    TweenHandle piece(const std::string& name, float& value, double duration) {
        return clock.tweens.fromTo(0, 1, [&value](float v) { value = v; }, duration)
            .setEase(Ease::Linear)
            .onStart([this, name] { log.push_back(name + " start@" + std::to_string(clock.frames)); })
            .onComplete([this, name] { log.push_back(name + " end@" + std::to_string(clock.frames)); });
    }
    std::function<void()> mark(const std::string& name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(clock.frames)); };
    }

    TweenClock clock;
    std::vector<std::string> log;
    float a = -1, b = -1, c = -1;
};

// The results screen: panel slides in (0.5 s), a 0.2 s pause, the stars
// callback, then the fill (0.5 s); a badge pops in at 0.25 s under the panel.
TEST_F(SequenceTest, AppendIntervalCallbackAndInsertPlaceEachPieceOnTheTimeline) {
    SequenceHandle seq = clock.tweens.sequence()
                             .append(piece("panel", a, 0.5))
                             .appendInterval(0.2)
                             .appendCallback(mark("stars"))
                             .append(piece("fill", b, 0.5))
                             .insert(0.25, piece("badge", c, 0.1))
                             .onComplete(mark("done"));
    EXPECT_DOUBLE_EQ(seq.duration(), 1.2);

    clock.run(3, 0.1);  // t = 0.3
    EXPECT_NEAR(a, 0.6f, 1e-5f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_EQ(b, -1.0f);  // not started: nothing written yet
    clock.run(9, 0.1);  // t = 1.2
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"panel start@1", "badge start@3", "badge end@4", "panel end@5",
                                             "stars@7", "fill start@7", "fill end@12", "done@12"}));
    EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, JoinRunsWithTheLastAppendedAndPrependShiftsEverything) {
    SequenceHandle seq = clock.tweens.sequence()
                             .append(piece("a", a, 0.4))
                             .join(piece("b", b, 0.2))
                             .prepend(piece("c", c, 0.3))
                             .prependInterval(0.1);
    EXPECT_DOUBLE_EQ(seq.duration(), 0.8);
    clock.run(8, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"c start@1", "c end@4", "a start@4", "b start@4", "b end@6",
                                             "a end@8"}));
}

// A big hitch (a loading frame) must not skip callbacks or leave pieces
// half way: everything the step passed over runs, in timeline order.
TEST_F(SequenceTest, OneLargeStepRunsEveryPassedPieceInOrder) {
    clock.tweens.sequence()
        .append(piece("a", a, 0.2))
        .appendCallback(mark("x"))
        .append(piece("b", b, 0.2))
        .appendCallback(mark("y"))
        .onComplete(mark("done"));
    clock.step(5.0);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a start@1", "a end@1", "x@1", "b start@1", "b end@1", "y@1",
                                             "done@1"}));
}

TEST_F(SequenceTest, DelayAndIndependentUpdateApplyToTheWholeSequence) {
    clock.timeScale = 0;
    clock.tweens.sequence().append(piece("a", a, 0.2)).setDelay(0.3).setUpdate(true);
    clock.run(2, 0.1);
    EXPECT_EQ(a, -1.0f);
    clock.run(3, 0.1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a start@3", "a end@5"}));
}

TEST_F(SequenceTest, RestartLoopsRewindPiecesAndRepeatCallbacks) {
    clock.tweens.sequence()
        .append(piece("a", a, 0.2))
        .appendCallback(mark("x"))
        .setLoops(2)
        .onComplete(mark("done"));
    clock.step(0.1);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    clock.step(0.2);  // 0.3: second loop, 0.1 in
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    clock.step(0.1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a start@1", "a end@2", "x@2", "a end@3", "x@3", "done@3"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardWithoutRepeatingCallbacks) {
    clock.tweens.sequence()
        .appendCallback(mark("x"))
        .append(piece("a", a, 1.0))
        .setLoops(2, LoopType::Yoyo)
        .onComplete(mark("done"));
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        clock.step(0.5);
        seen.push_back(a);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(log, (std::vector<std::string>{"x@1", "a start@1", "a end@2", "done@4"}));
}

TEST_F(SequenceTest, ANestedSequenceRunsAsOnePiece) {
    SequenceHandle inner = clock.tweens.sequence().append(piece("a", a, 0.2)).append(piece("b", b, 0.2));
    SequenceHandle outer = clock.tweens.sequence().appendInterval(0.1).append(inner).append(piece("c", c, 0.1));
    EXPECT_DOUBLE_EQ(outer.duration(), 0.6);
    clock.run(6, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a start@1", "a end@3", "b start@3", "b end@5", "c start@5",
                                             "c end@6"}));
    EXPECT_FALSE(inner.isActive());
}

// Pieces belong to the sequence: they are not stepped on their own, and the
// sequence cannot be rearranged once it runs.
TEST_F(SequenceTest, PiecesAreDrivenOnlyByTheirSequenceAndBuildingEndsAtStart) {
    TweenHandle t = piece("a", a, 1.0);
    SequenceHandle seq = clock.tweens.sequence().appendInterval(0.5).append(t);
    clock.step(0.2);
    EXPECT_EQ(a, -1.0f);
    EXPECT_TRUE(t.isActive());  // alive as long as its sequence
    t.kill();                   // the sequence owns it: no effect
    seq.append(piece("b", b, 0.1));  // too late: refused, so it plays on its own
    EXPECT_DOUBLE_EQ(seq.duration(), 1.5);
    clock.run(13, 0.1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(t.isActive());

    // A tween that already ran cannot be moved into a sequence.
    TweenHandle running = piece("c", c, 1.0);
    clock.step(0.1);
    SequenceHandle late = clock.tweens.sequence().append(running);
    EXPECT_DOUBLE_EQ(late.duration(), 0.0);
}

}  // namespace
}  // namespace engine::test
