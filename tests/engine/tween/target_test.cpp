/*
 * Tweens bound to objects and components in a real World are run through world.frame(), then their
 * targets are destroyed or their tweens killed part way. A parameterized test puts several ways of
 * making a tween through the same destruction, and the rest cover sequences, component targets,
 * untargeted calls, killTweensOf and world-space movement. Destruction takes effect at the end of
 * a frame, so the tests run further frames after destroy() before judging the result.
 */
#include <gtest/gtest.h>

#include "support/frame.hpp"

#include <functional>
#include <string>
#include <vector>

#include "engine/world/world.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace engine::test {
namespace {

using test_support::kFrame;

// A component a getter/setter tween writes into through a raw pointer, the
// way game code captures `this`: any write after destruction is a
// use-after-free the sanitizer build reports.
struct Probe : Component {
    float value = 0;
};

// One way of making a 1 s tween on a fresh object. make adds whatever component the tween needs,
// so a single test body can serve all the kinds.
struct TweenKind {
    std::string name;
    std::function<TweenHandle(World&, GameObject*)> make;
};

// Lets GoogleTest print a failing parameter by name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const TweenKind& k) { return os << k.name; }

const TweenKind kKinds[] = {
    {"anchorPos",
     [](World& w, GameObject* o) {
         return anchorPosTo(w.tweens(), o->addComponent<RectTransform>(), {100, 50}, 1.0);
     }},
    {"fill", [](World& w, GameObject* o) { return fillTo(w.tweens(), o->addComponent<Image>(), 0.0f, 1.0); }},
    {"move", [](World& w, GameObject* o) { return w.tweens().moveTo(o->transform(), {1, 2, 3}, 1.0); }},
    {"localMove", [](World& w, GameObject* o) { return w.tweens().localMoveTo(o->transform(), {1, 2, 3}, 1.0); }},
    {"scale", [](World& w, GameObject* o) { return w.tweens().scaleTo(o->transform(), 2.0f, 1.0); }},
    {"setter",
     [](World& w, GameObject* o) {
         // The getter and setter hold a bare pointer, which says nothing about the lifetime of the
         // Probe. setTarget is what ties the tween to it, so that the tween stops before the
         // pointer is used again.
         Probe* p = o->addComponent<Probe>();
         return w.tweens()
             .to([p] { return p->value; }, [p](float v) { p->value = v; }, 10.0f, 1.0)
             .setTarget(Handle<Object>(p));
     }},
};

class TargetDestroyed : public ::testing::TestWithParam<TweenKind> {};

// A level-end panel can be destroyed by a scene change while its tweens run:
// they must stop at the next pass without a write or a callback.
TEST_P(TargetDestroyed, TweenStopsQuietlyAtItsNextUpdate) {
    World world;
    GameObject* obj = world.createObject("Panel");
    int updates = 0, completes = 0;
    // The callbacks go on after make returns, so the kinds are all observed the same way, whatever
    // they animate.
    TweenHandle h = GetParam().make(world, obj).onUpdate([&] { ++updates; }).onComplete([&] { ++completes; });
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_EQ(updates, 10);

    world.destroy(obj);
    world.frame(kFrame);  // still there during this frame; gone at its end
    // Read after the frame in which destroy() was called, because the tween may still update
    // during that one. From here on the count must not move.
    const int updatesBefore = updates;
    // Enough frames to pass the tween's 1 s end, so a tween that was merely left unnoticed would
    // complete and be counted.
    for (int i = 0; i < 120; ++i) world.frame(kFrame);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(world.tweens().activeCount(), 0u);
    h.kill(true);  // a stale handle is harmless
    EXPECT_EQ(completes, 0);
}

// The name becomes part of the test name, so entries in kKinds need unique names made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, TargetDestroyed, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.name; });

TEST(TweenTarget, DestroyingOnlyTheComponentStopsItsTweenButNotTheObjects) {
    World world;
    GameObject* obj = world.createObject("Star");
    auto* rect = obj->addComponent<RectTransform>();
    // This tween is tied to the RectTransform component, while the next one is tied to the
    // object's transform. Destroying rect must therefore end the first alone.
    TweenHandle ui = anchorPosTo(world.tweens(), rect, {10, 0}, 1.0);
    TweenHandle move = world.tweens().localMoveTo(obj->transform(), {0, 4, 0}, 1.0).setEase(Ease::Linear);
    world.frame(kFrame);
    world.destroy(rect);
    for (int i = 0; i < 5; ++i) world.frame(kFrame);
    EXPECT_FALSE(ui.isActive());
    EXPECT_TRUE(move.isActive());
    // Carries the surviving 1 s move past its end, where the position equals the target exactly.
    for (int i = 0; i < 60; ++i) world.frame(kFrame);
    EXPECT_EQ(obj->transform().localPosition(), glm::vec3(0, 4, 0));
}

// A sequence that animates a destroyed panel must not go on to call the
// callbacks after it (they usually reach into that panel).
TEST(TweenTarget, SequenceStopsWhenAPieceItStillHasToPlayLostItsTarget) {
    World world;
    GameObject* keep = world.createObject("Keep");
    GameObject* panel = world.createObject("Panel");
    auto* rect = panel->addComponent<RectTransform>();
    std::vector<std::string> log;
    // The sequence has no target of its own. The first piece animates keep, which survives, so the
    // loss of rect in the later piece is what must stop it.
    TweenHandle seq = world.tweens()
                          .sequence()
                          .append(world.tweens().localMoveTo(keep->transform(), {1, 0, 0}, 0.1))
                          .appendCallback([&] { log.push_back("first"); })
                          .append(anchorPosTo(world.tweens(), rect, {0, 300}, 0.5))
                          .appendCallback([&] { log.push_back("second"); })
                          .onComplete([&] { log.push_back("done"); });
    for (int i = 0; i < 12; ++i) world.frame(kFrame);  // into the panel piece
    world.destroy(panel);
    for (int i = 0; i < 120; ++i) world.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(seq.isActive());
}

TEST(TweenTarget, SequenceLinkedToAnObjectStopsWithIt) {
    World world;
    GameObject* owner = world.createObject("ResultsScreen");
    int calls = 0;
    // Neither an interval nor a callback has a target, so setTarget on the sequence itself is the
    // one link to owner. The 60 frames would otherwise reach the callback at 0.5 s.
    world.tweens().sequence().appendInterval(0.5).appendCallback([&] { ++calls; }).setTarget(Handle<Object>(owner));
    world.frame(kFrame);
    world.destroy(owner);
    for (int i = 0; i < 60; ++i) world.frame(kFrame);
    EXPECT_EQ(calls, 0);
}

// Objects torn down by a scene change take their tweens with them; a delayed
// call tied to nothing still fires, and a kept object keeps animating.
TEST(TweenTarget, UntargetedDelayedCallsOutliveDestroyedObjects) {
    World world;
    GameObject* level = world.createObject("Level");
    GameObject* kept = world.createObject("Music");
    world.dontDestroyOnLoad(kept);
    int fired = 0;
    world.tweens().delayedCall(1.0, [&] { ++fired; });
    world.tweens().localMoveTo(level->transform(), {5, 0, 0}, 2.0);
    TweenHandle keptTween = world.tweens().localMoveTo(kept->transform(), {0, 0, 9}, 2.0);
    world.frame(kFrame);
    world.destroy(level);
    // Passes the 1 s call but not the end of the 2 s moves. The call is spent and the level's
    // tween is gone, so one active tween remains.
    for (int i = 0; i < 70; ++i) world.frame(kFrame);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(keptTween.isActive());
    EXPECT_EQ(world.tweens().activeCount(), 1u);
}

TEST(TweenTarget, KillTweensOfKillsOnlyThatTargetsTweens) {
    World world;
    GameObject* a = world.createObject("A");
    GameObject* b = world.createObject("B");
    auto* fill = a->addComponent<Image>();
    // Starts from a known 0, so that after one frame towards 1 the fill must lie strictly between
    // the two, as checked at the end.
    fill->setFillAmount(0);
    int aCompletes = 0;
    world.tweens().localMoveTo(a->transform(), {1, 1, 1}, 1.0).onComplete([&] { ++aCompletes; });
    world.tweens().scaleTo(a->transform(), 3.0f, 1.0).onComplete([&] { ++aCompletes; });
    TweenHandle aFill = fillTo(world.tweens(), fill, 1.0f, 1.0);
    TweenHandle bMove = world.tweens().localMoveTo(b->transform(), {2, 2, 2}, 1.0);
    world.frame(kFrame);

    EXPECT_TRUE(world.tweens().isTweening(a));
    // Passing the transform matches the same tweens that isTweening(a) finds through the object.
    // The return value counts the tweens killed: the move and the scale, but not the fill.
    EXPECT_EQ(world.tweens().killTweensOf(a->transform(), true), 2);
    EXPECT_EQ(aCompletes, 2);
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 1, 1));  // completed: at the end
    EXPECT_EQ(a->transform().localScale(), glm::vec3(3.0f));
    EXPECT_FALSE(world.tweens().isTweening(a));
    EXPECT_TRUE(aFill.isActive());  // tied to the Image, not the object
    EXPECT_TRUE(bMove.isActive());

    // Killed without completing, so the fill keeps its part-way amount, and the next frame must
    // not change it.
    EXPECT_EQ(world.tweens().killTweensOf(fill), 1);
    const float fillAt = fill->fillAmount();
    world.frame(kFrame);
    EXPECT_EQ(fill->fillAmount(), fillAt);
    EXPECT_GT(fillAt, 0.0f);
    EXPECT_LT(fillAt, 1.0f);
}

TEST(TweenTarget, WorldPositionTweenEndsAtTheWorldPositionUnderAMovedParent) {
    World world;
    GameObject* parent = world.createObject("Parent");
    // With the parent at x = 10, world position (0, 5, 0) means local x = 0 - 10 = -10. A tween
    // that wrote its goal as a local position would leave the child at world x = 10.
    parent->transform().setLocalPosition({10, 0, 0});
    GameObject* child = world.createObject("Child", parent);
    world.tweens().moveTo(child->transform(), {0, 5, 0}, 0.5);
    // Enough frames to finish the 0.5 s move before the position is read.
    for (int i = 0; i < 40; ++i) world.frame(kFrame);
    const glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(child->transform().localPosition().x, -10.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
