// What one frame costs per item of per-frame work (component callbacks,
// routines waiting a frame, float tweens) at 1,000, 10,000 and 100,000 items,
// each next to its lower bound measured in the same run: bare virtual calls
// on heap objects, bare coroutine resumes, and the same tweens in tweeny.
// After the runs it prints each engine figure as a ratio to its bound, and
// each figure at 100,000 items as a ratio to itself at 1,000 (flatness).
// Ratios move less than times when the machine is shared.
//
//   taskset -c 3 build/bench/bench_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <algorithm>
#include <coroutine>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bound_types.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/world/world.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTweenSeconds = 60.0;
constexpr int kTweenyMillis = 60000;
constexpr int kTweenyStepMillis = 16;
// Fewer than 60 s of frames, so that no tween finishes while measured: every
// frame of the tween cases is spent on running tweens.
constexpr int kTweenFrames = 3000;

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000); }

// Frames for a tween case of `items` tweens: about 3e7 steps, at most kTweenFrames.
int tweenFrames(int items) { return std::min(kTweenFrames, 30000000 / items); }

// `per_item`: seconds per item per frame, or per call with `callsPerItem` calls an item.
void reportPerItem(benchmark::State& state, double callsPerItem = 1.0) {
    const double calls = static_cast<double>(state.range(0)) * callsPerItem;
    state.counters["per_item"] =
        benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// ---------------------------------------------------------------- lower bounds

void BM_BoundVirtualCall(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::Ticker>> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(bench::makeTicker());
    for (auto _ : state) {
        for (auto& o : objects) o->tick();
        benchmark::ClobberMemory();
    }
    reportPerItem(state);
}
BENCHMARK(BM_BoundVirtualCall)->Apply(sizes)->Unit(benchmark::kMicrosecond);

struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> h;
};

Bare bareLoop(long long& ticks) {
    while (true) {
        ++ticks;
        co_await std::suspend_always{};
    }
}

// One resume per coroutine per frame: what a routine resume cannot beat.
void BM_BoundCoroutineResume(benchmark::State& state) {
    long long ticks = 0;
    std::vector<std::coroutine_handle<Bare::promise_type>> routines;
    for (int i = 0; i < state.range(0); ++i) routines.push_back(bareLoop(ticks).h);
    for (auto _ : state) {
        for (auto h : routines) h.resume();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ticks);
    for (auto h : routines) h.destroy();
    reportPerItem(state);
}
BENCHMARK(BM_BoundCoroutineResume)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_BoundTweenyFloat(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(n);
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i) tweens.push_back(tweeny::from(0.0f).to(1.0f).during(kTweenyMillis));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) values[i] = tweens[i].step(kTweenyStepMillis);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    if (tweens[0].progress() >= 1.0f) state.SkipWithError("a tween finished early");
    reportPerItem(state);
}

// ---------------------------------------------------------------- the engine

struct Spinner : engine::Component {
    float angle = 0;
    void fixedUpdate() override { angle += 0.25f; }
    void update() override { angle += 0.5f; }
    void lateUpdate() override { angle -= 0.125f; }
};
static_assert(sizeof(Spinner) == bench::kTickerSize, "the bound's objects are the component's size");

// Objects each with one component that has every per-frame callback. The
// figure is per callback made: update and lateUpdate each frame, fixedUpdate
// per fixed step (0.02 s steps in 1/60 s frames: 5 in 6 frames).
void BM_ComponentCallbacks(benchmark::State& state) {
    engine::World world;
    world.logger().setStderr(false);
    for (int i = 0; i < state.range(0); ++i) world.createObject("Spinner")->addComponent<Spinner>();
    world.frame(kFrame);  // runs the starts, so the loop measures steady frames
    const double fixedBefore = world.time().fixedTime();
    long long frames = 0;
    for (auto _ : state) {
        world.frame(kFrame);
        ++frames;
    }
    const double steps = (world.time().fixedTime() - fixedBefore) / world.time().fixedDeltaTime();
    const double perItem = 2.0 + steps / static_cast<double>(frames);
    state.counters["callbacks"] = perItem;
    reportPerItem(state, perItem);
}
BENCHMARK(BM_ComponentCallbacks)->Apply(sizes)->Unit(benchmark::kMicrosecond);

engine::Routine everyFrame(long long& ticks) {
    while (true) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

struct RoutineHost : engine::Component {};

// Routines on one component, each looping on `co_await NextFrame{}`.
void BM_RoutinesNextFrame(benchmark::State& state) {
    engine::World world;
    world.logger().setStderr(false);
    auto* host = world.createObject("Host")->addComponent<RoutineHost>();
    long long ticks = 0;
    for (int i = 0; i < state.range(0); ++i) host->startRoutine(everyFrame(ticks));
    world.frame(kFrame);
    for (auto _ : state) world.frame(kFrame);
    benchmark::DoNotOptimize(ticks);
    reportPerItem(state);
}
BENCHMARK(BM_RoutinesNextFrame)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// `fromTo(0, 1, setter, 60 s)` float tweens, Linear ease, each setter writing its own float.
void BM_TweenManagerFloat(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::TweenManager tweens;
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i)
        tweens.fromTo(0.0f, 1.0f, [&values, i](float v) { values[i] = v; }, kTweenSeconds)
            .setEase(engine::Ease::Linear);
    for (auto _ : state) {
        tweens.update(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    if (tweens.activeCount() != static_cast<std::size_t>(n)) state.SkipWithError("a tween finished early");
    reportPerItem(state);
}

void tweenCases() {
    for (int n : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("BM_TweenManagerFloat", BM_TweenManagerFloat)
            ->Arg(n)
            ->Iterations(tweenFrames(n))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_BoundTweenyFloat", BM_BoundTweenyFloat)
            ->Arg(n)
            ->Iterations(tweenFrames(n))
            ->Unit(benchmark::kMicrosecond);
    }
}

// ---------------------------------------------------------------- ratios

// Keeps every run's per_item (the median when repeated) by name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            auto it = r.counters.find("per_item");
            if (it == r.counters.end()) continue;
            // A median replaces the single runs it sums up.
            if (median || !medians_.count(r.run_name.str())) perItem_[r.run_name.str()] = it->second.value;
            if (median) medians_[r.run_name.str()] = true;
        }
    }

    void printRatios() const {
        std::printf("\nratios (per item; below 1 is better than the bound):\n");
        for (const char* n : {"1000", "10000", "100000"}) {
            line("component callback / bare virtual call", "BM_ComponentCallbacks", "BM_BoundVirtualCall", n);
            line("routine resume / bare coroutine resume", "BM_RoutinesNextFrame", "BM_BoundCoroutineResume", n);
            line("tween step / tweeny step", "BM_TweenManagerFloat", "BM_BoundTweenyFloat", n);
        }
        std::printf("flatness (per item at 100,000 / at 1,000):\n");
        for (const char* c : {"BM_ComponentCallbacks", "BM_RoutinesNextFrame", "BM_TweenManagerFloat",
                              "BM_BoundVirtualCall", "BM_BoundCoroutineResume", "BM_BoundTweenyFloat"})
            ratio(c, get(c, "100000"), get(c, "1000"));
    }

private:
    double get(const std::string& name, const std::string& n) const {
        for (const auto& [k, v] : perItem_)
            if (k.rfind(name + "/" + n, 0) == 0 &&
                (k.size() == name.size() + 1 + n.size() || k[name.size() + 1 + n.size()] == '/'))
                return v;
        return 0;
    }
    void line(const char* what, const char* ours, const char* bound, const char* n) const {
        ratio((std::string(what) + " at " + n).c_str(), get(ours, n), get(bound, n));
    }
    static void ratio(const char* what, double a, double b) {
        if (a > 0 && b > 0)
            std::printf("  %-58s %6.2f  (%.2f ns / %.2f ns)\n", what, a / b, a * 1e9, b * 1e9);
        else
            std::printf("  %-58s not measured\n", what);
    }

    std::map<std::string, double> perItem_;
    std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    tweenCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
