// What a frame of the WaypointTest level costs with 200 agents, drawn at
// 1280×720 off screen (SDL's offscreen driver; Mesa's llvmpipe without a GPU):
// frames per second, frame-time percentiles, and the frame split into game
// logic (World::frame) and drawing (the 3D pass and the UI, to glFinish).
// The spawner is held at the agent count: after each frame any that finished
// their path are replaced, as the game's own spawner would with a shorter
// interval. What decides shadows is what decides them for a player: the
// stored choice "AreShadowsOn", which the scene's settings panel applies to
// the sun before the first frame (hard shadows when on; none when off or
// absent, a fresh install). Args: shadows (1: the player switched them on;
// 0: a fresh install, the default), agents. The level with no agents on a
// fresh install is the lower bound in the same run: what filling 1280×720
// with the ground and the sky costs.
//
//   LP_NUM_THREADS=2 taskset -c 12,13 build/test/bench/bench_render --benchmark_min_time=5

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.hpp"
#include "engine/render_model/light.hpp"

namespace {

using bench::kFrame;

struct Level {
    engine::World world;
    std::unique_ptr<render::FrontEnd> drawing;
    bench::Crowd crowd;

    bool open(bool shadows, int agentCount) {
        if (!bench::openLevel(world, "WaypointTest", shadows)) return false;
        world.frame(kFrame);
        if (!crowd.find(world, agentCount)) return false;
        // The settings panel has applied the choice by now; a scene without one would keep its authored light.
        auto* sun = world.findObjectOfType<engine::Light>();
        if (!sun || (sun->shadows != engine::LightShadows::None) != shadows) {
            std::fprintf(stderr, "the sun's shadows do not follow \"AreShadowsOn\": is the settings panel in the scene?\n");
            return false;
        }
        drawing = bench::openOffscreen(world);
        if (!drawing) return false;
        // Spread the crowd along the paths: a few agents a frame for a while.
        crowd.warmUp(world, 1200, 6);
        return true;
    }
};

void BM_WaypointTestFrame(benchmark::State& state) {
    Level level;
    if (!level.open(state.range(0) != 0, static_cast<int>(state.range(1)))) {
        state.SkipWithError("the WaypointTest level or the offscreen GL did not open");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames, logic, drawing;
    double agentsSeen = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.world.frame(kFrame);
        level.crowd.topUp();
        const auto t1 = Clock::now();
        level.drawing->renderFrame();
        const auto t2 = Clock::now();
        logic.push_back(std::chrono::duration<double>(t1 - t0).count());
        drawing.push_back(std::chrono::duration<double>(t2 - t1).count());
        frames.push_back(std::chrono::duration<double>(t2 - t0).count());
        agentsSeen += level.crowd.alive();
    }
    double sumFrame = 0, sumLogic = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        sumFrame += frames[i];
        sumLogic += logic[i];
    }
    const double n = static_cast<double>(frames.size());
    state.counters["fps"] = n / sumFrame;
    state.counters["p50_ms"] = bench::percentile(frames, 0.50) * 1e3;
    state.counters["p95_ms"] = bench::percentile(frames, 0.95) * 1e3;
    state.counters["p99_ms"] = bench::percentile(frames, 0.99) * 1e3;
    state.counters["logic_share"] = sumLogic / sumFrame;
    state.counters["draw_ms"] = bench::percentile(drawing, 0.50) * 1e3;
    state.counters["agents"] = agentsSeen / n;
    state.counters["draw_calls"] = level.drawing->sceneDrawCalls();
}
BENCHMARK(BM_WaypointTestFrame)
    ->ArgNames({"shadows", "agents"})
    ->Args({0, 200})  // what a player gets: a fresh install's settings
    ->Args({1, 200})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
