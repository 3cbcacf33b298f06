// A steady frame allocates nothing: the shipped menu once it has settled, and
// a scene busy with per-frame callbacks, routines of every kind of wait and
// looping tweens. Allocations are counted by this program's replaced global
// operator new, over many frames, after a warm-up that lets every list reach
// its working size.

#include <gtest/gtest.h>

#include "app/scene_services.hpp"
#include "counting_new.hpp"
#include "support/frame.hpp"

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using test_support::kFrame;

constexpr int kWarmUpFrames = 240;
constexpr int kCountedFrames = 600;

long allocationsOver(engine::World& w, int frames) {
    alloc_test::beginCounting();
    for (int i = 0; i < frames; ++i) w.frame(kFrame);
    return alloc_test::endCounting();
}

TEST(SteadyFrame, TheMenuAllocatesNothing) {
    engine::World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    // The game's one list of component types, as the program registers them.
    parkour::app::registerAllTypes(w);
    ASSERT_TRUE(engine::useJsonScenes(w, engine::dataRoot()));
    ASSERT_TRUE(w.scenes().loadNow(0));
    for (int i = 0; i < 2000 && w.scenes().activeScene().name != "MainMenu"; ++i) w.frame(kFrame);
    ASSERT_EQ(w.scenes().activeScene().name, "MainMenu");
    for (int i = 0; i < kWarmUpFrames; ++i) w.frame(kFrame);
    EXPECT_EQ(allocationsOver(w, kCountedFrames), 0) << "over " << kCountedFrames << " menu frames";
}

// Every per-frame callback, on a started component.
struct Ticker : engine::Component {
    float a = 0;
    void fixedUpdate() override { a += 1; }
    void update() override { a += 2; }
    void lateUpdate() override { a += 3; }
};

// Runs one routine of each kind of wait, forever.
struct Waiter : engine::Component {
    long long frames = 0, seconds = 0, realSeconds = 0, untils = 0, whiles = 0;
    bool flip = false;

    void start() override {
        startRoutine(nextFrames());
        startRoutine(gameSeconds());
        startRoutine(realTime());
        startRoutine(until());
        startRoutine(whileLoop());
    }
    void update() override { flip = !flip; }

    engine::Routine nextFrames() {
        while (true) {
            ++frames;
            co_await engine::NextFrame{};
        }
    }
    engine::Routine gameSeconds() {
        while (true) {
            ++seconds;
            co_await engine::WaitForSeconds(0.1);
        }
    }
    engine::Routine realTime() {
        while (true) {
            ++realSeconds;
            co_await engine::WaitForSecondsRealtime(0.25);
        }
    }
    engine::Routine until() {
        while (true) {
            ++untils;
            co_await engine::WaitUntil([this] { return flip; });
        }
    }
    engine::Routine whileLoop() {
        while (true) {
            ++whiles;
            co_await engine::WaitWhile([this] { return flip; });
        }
    }
};

TEST(SteadyFrame, RoutinesAndTweensAllocateNothing) {
    engine::World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    for (int i = 0; i < 50; ++i) w.createObject("Ticker" + std::to_string(i))->addComponent<Ticker>();
    auto* waiter = w.createObject("Waiter")->addComponent<Waiter>();
    // Unstarted components on an inactive object, and a disabled one: they
    // stay pending without costing the frame anything.
    auto* asleep = w.createObject("Asleep");
    asleep->addComponent<Ticker>();
    asleep->addComponent<Waiter>();
    asleep->setActive(false);
    w.createObject("Off")->addComponent<Ticker>()->setEnabled(false);

    float value = 0;
    w.tweens().fromTo(0, 1, [&value](float v) { value = v; }, 0.5).setLoops(-1, engine::LoopType::Yoyo);
    auto* mover = w.createObject("Mover");
    w.tweens().localMoveTo(mover->transform(), {1, 2, 3}, 0.3).setLoops(-1, engine::LoopType::Restart);
    int beats = 0;
    auto seq = w.tweens().sequence();
    seq.append(w.tweens().fromTo(0, 1, [&value](float v) { value += v; }, 0.2))
        .appendCallback([&beats] { ++beats; })
        .appendInterval(0.1)
        .setLoops(-1);

    for (int i = 0; i < kWarmUpFrames; ++i) w.frame(kFrame);
    const long long framesBefore = waiter->frames, untilsBefore = waiter->untils;
    const int beatsBefore = beats;
    EXPECT_EQ(allocationsOver(w, kCountedFrames), 0) << "over " << kCountedFrames << " frames";
    // The counted frames did run all of it.
    EXPECT_EQ(waiter->frames - framesBefore, kCountedFrames);
    EXPECT_GT(waiter->untils, untilsBefore);
    EXPECT_GT(waiter->seconds, 0);
    EXPECT_GT(waiter->realSeconds, 0);
    EXPECT_GT(waiter->whiles, 0);
    EXPECT_GT(beats, beatsBefore);
    EXPECT_EQ(w.tweens().activeCount(), 3u);
}

}  // namespace
