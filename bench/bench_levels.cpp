// What a frame of each shipped level costs, against the 16.6 ms budget of
// 60 fps: the game logic alone (World::frame, headless: physics, the
// character, spawners and their thieves, lasers, the panel queue, the ad
// timer), median and worst frame; the heaviest level (PoliceChase) with its
// spawners kept at 200 thieves alive; and the window's whole frame (logic
// and drawing at 1280×720 off screen with Mesa's llvmpipe) with the
// settings' default shadows (off on a fresh install). The officer stands at
// the start, where the level opens; timed ad breaks are off (their screen
// freezes the game, and frozen frames would flatter the figures). Each case reports p50_ms, max_ms and
// budget (p50 ÷ 16.6 ms: below 1 fits 60 fps).
//
//   taskset -c 12 build/test/bench/bench_levels --benchmark_filter=Logic --benchmark_min_time=3
//   LP_NUM_THREADS=2 taskset -c 12,13 build/test/bench/bench_levels --benchmark_filter=Window --benchmark_min_time=5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "analytics/orvo_remote_config.hpp"
#include "bench_support.hpp"

namespace {

using bench::kFrame;
constexpr double kBudget = 1.0 / 60.0;
const char* const kLevels[] = {"Rooftops", "ConstructionSite", "PoliceChase"};

struct ShippedLevel {
    engine::World world;
    std::unique_ptr<render::FrontEnd> drawing;
    bench::Crowd crowd;

    // keepAlive: thieves kept alive; 0: the level's own spawners decide.
    bool open(const char* scene, bool draw, int keepAlive) {
        // No timed ad break: its screen freezes the game, and a frozen frame costs next to nothing.
        parkour::OrvoRemoteConfig::Inter_timer_ad = 0;
        if (!bench::openLevel(world, scene, std::nullopt)) return false;
        world.frame(kFrame);
        if (!crowd.find(world, keepAlive > 0 ? keepAlive : bench::Crowd::kOwnSpawners)) return false;
        if (draw && !(drawing = bench::openOffscreen(world))) return false;
        // Ten seconds in: the thieves are out along their paths, the lasers awake.
        crowd.warmUp(world, 600, 3);
        return true;
    }
};

void report(benchmark::State& state, const std::vector<double>& frames, double agentsSeen) {
    const double p50 = bench::percentile(frames, 0.5);
    state.counters["p50_ms"] = p50 * 1e3;
    state.counters["max_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()) * 1e3;
    state.counters["budget"] = p50 / kBudget;
    state.counters["agents"] = frames.empty() ? 0 : agentsSeen / static_cast<double>(frames.size());
}

void run(benchmark::State& state, bool draw, int keepAlive) {
    const char* scene = kLevels[state.range(0)];
    state.SetLabel(scene);
    ShippedLevel level;
    if (!level.open(scene, draw, keepAlive)) {
        state.SkipWithError("the level or the offscreen GL did not open");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    double agentsSeen = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.world.frame(kFrame);
        level.crowd.topUp();
        if (level.drawing) level.drawing->renderFrame();
        frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        agentsSeen += level.crowd.alive();
    }
    report(state, frames, agentsSeen);
}

void BM_LevelLogic(benchmark::State& state) { run(state, false, 0); }
void BM_LevelLogic200Thieves(benchmark::State& state) { run(state, false, 200); }
void BM_LevelWindowFrame(benchmark::State& state) { run(state, true, 0); }

BENCHMARK(BM_LevelLogic)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLogic200Thieves)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWindowFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
