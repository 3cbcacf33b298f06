// What one frame costs with 10,000 of each kind of per-frame work: component
// update callbacks, routines waiting a frame, and float tweens in our tween
// manager and in tweeny for comparison. Each case reports per-item cost
// ("per_item", seconds) besides the time per frame.
//
//   build/bench/bench_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/world/world.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

constexpr int kItems = 10000;
constexpr double kFrame = 1.0 / 60.0;
// Enough frames for steady numbers, few enough that no 60 s tween finishes:
// every frame of the tween cases is spent on running tweens.
constexpr int kFrames = 3000;
constexpr double kTweenSeconds = 60.0;
constexpr int kTweenyMillis = 60000;
constexpr int kTweenyStepMillis = 16;

void reportPerItem(benchmark::State& state) {
    state.counters["per_item"] =
        benchmark::Counter(kItems, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kItems);
}

struct Spinner : engine::Component {
    float angle = 0;
    void update() override { angle += 0.5f; }
};

void BM_ComponentUpdate(benchmark::State& state) {
    engine::World world;
    world.logger().setStderr(false);
    for (int i = 0; i < kItems; ++i) world.createObject("Spinner")->addComponent<Spinner>();
    world.frame(kFrame);  // runs the starts, so the loop measures steady frames
    for (auto _ : state) world.frame(kFrame);
    reportPerItem(state);
}
BENCHMARK(BM_ComponentUpdate)->Unit(benchmark::kMicrosecond);

engine::Routine everyFrame(long long& ticks) {
    while (true) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

struct RoutineHost : engine::Component {};

void BM_RoutinesNextFrame(benchmark::State& state) {
    engine::World world;
    world.logger().setStderr(false);
    auto* host = world.createObject("Host")->addComponent<RoutineHost>();
    long long ticks = 0;
    for (int i = 0; i < kItems; ++i) host->startRoutine(everyFrame(ticks));
    world.frame(kFrame);
    for (auto _ : state) world.frame(kFrame);
    benchmark::DoNotOptimize(ticks);
    reportPerItem(state);
}
BENCHMARK(BM_RoutinesNextFrame)->Unit(benchmark::kMicrosecond);

void BM_TweenManagerFloat(benchmark::State& state) {
    engine::TweenManager tweens;
    std::vector<float> values(kItems);
    for (int i = 0; i < kItems; ++i)
        tweens.fromTo(0.0f, 1.0f, [&values, i](float v) { values[i] = v; }, kTweenSeconds)
            .setEase(engine::Ease::Linear);
    for (auto _ : state) {
        tweens.update(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    if (tweens.activeCount() != static_cast<std::size_t>(kItems)) state.SkipWithError("a tween finished early");
    reportPerItem(state);
}
BENCHMARK(BM_TweenManagerFloat)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_TweenyFloat(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kItems);
    std::vector<float> values(kItems);
    for (int i = 0; i < kItems; ++i) tweens.push_back(tweeny::from(0.0f).to(1.0f).during(kTweenyMillis));
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) values[i] = tweens[i].step(kTweenyStepMillis);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    if (tweens[0].progress() >= 1.0f) state.SkipWithError("a tween finished early");
    reportPerItem(state);
}
BENCHMARK(BM_TweenyFloat)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
