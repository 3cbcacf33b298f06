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
//   LP_NUM_THREADS=2 taskset -c 0,1 build/rel/bench/bench_render --benchmark_min_time=5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/scene_services.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/random.hpp"
#include "engine/render_model/light.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "opponents/character_spawner.hpp"
#include "opponents/waypoint_manager.hpp"
#include "render/front_end.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Level {
    engine::World world;
    std::unique_ptr<render::FrontEnd> drawing;
    parkour::CharacterSpawner* spawner = nullptr;
    std::vector<parkour::WaypointManager*> paths;
    int crowd = 0;

    bool open(bool shadows, int agentCount) {
        crowd = agentCount;
        world.makeCurrent();  // the game's static settings read the current world's store
        world.logger().setStderr(false);
        engine::DeviceProfile p = world.device().profile();
        p.screen.w = 1280;
        p.screen.h = 720;
        world.device().setProfile(p);
        world.random().reseed(1);
        if (shadows)
            world.prefs().setInt("AreShadowsOn", 1);
        else
            world.prefs().deleteKey("AreShadowsOn");
        parkour::app::registerAllTypes(world);
        if (!parkour::app::installSceneLoading(world, engine::dataRoot())) return false;
        const engine::SceneInfo* waypoints = world.scenes().info("WaypointTest");
        if (!waypoints || !world.scenes().loadNow(waypoints->index)) return false;
        world.frame(kFrame);
        spawner = world.findObjectOfType<parkour::CharacterSpawner>();
        paths = world.findObjectsOfType<parkour::WaypointManager>();
        if (!spawner || paths.empty()) return false;
        spawner->spawnFrequency = 1e6f;  // topped up below instead
        // The settings panel has applied the choice by now; a scene without one would keep its authored light.
        auto* sun = world.findObjectOfType<engine::Light>();
        if (!sun || (sun->shadows != engine::LightShadows::None) != shadows) {
            std::fprintf(stderr, "the sun's shadows do not follow \"AreShadowsOn\": is the settings panel in the scene?\n");
            return false;
        }
        render::FrontEndOptions o;
        o.visible = false;
        o.dataRoot = engine::dataRoot();
        auto f = render::FrontEnd::open(world, o);
        if (!f) {
            std::fprintf(stderr, "no GL: %s\n", f.error().message.c_str());
            return false;
        }
        drawing = std::move(f.value());
        // Spread the crowd along the paths: a few agents a frame for a while.
        for (int i = 0; i < 1200; ++i) {
            if (i % 6 == 0 && agents() < crowd) spawner->SpawnCharacter();
            world.frame(kFrame);
        }
        topUp();
        return true;
    }
    int agents() const {
        // A graph's list holds only live agents: each leaves it as it goes.
        int n = 0;
        for (auto* g : paths) n += g->AgentQuantity();
        return n;
    }
    void topUp() {
        for (int n = agents(); n < crowd; ++n) spawner->SpawnCharacter();
    }
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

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
        level.topUp();
        const auto t1 = Clock::now();
        level.drawing->renderFrame();
        const auto t2 = Clock::now();
        logic.push_back(std::chrono::duration<double>(t1 - t0).count());
        drawing.push_back(std::chrono::duration<double>(t2 - t1).count());
        frames.push_back(std::chrono::duration<double>(t2 - t0).count());
        agentsSeen += level.agents();
    }
    double sumFrame = 0, sumLogic = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        sumFrame += frames[i];
        sumLogic += logic[i];
    }
    const double n = static_cast<double>(frames.size());
    state.counters["fps"] = n / sumFrame;
    state.counters["p50_ms"] = percentile(frames, 0.50) * 1e3;
    state.counters["p95_ms"] = percentile(frames, 0.95) * 1e3;
    state.counters["p99_ms"] = percentile(frames, 0.99) * 1e3;
    state.counters["logic_share"] = sumLogic / sumFrame;
    state.counters["draw_ms"] = percentile(drawing, 0.50) * 1e3;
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

int main(int argc, char** argv) {
    // The offscreen driver needs no display; Mesa picks llvmpipe when there is no GPU.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
