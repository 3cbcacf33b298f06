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
//   taskset -c 3 build/rel/bench/bench_levels --benchmark_filter=Logic --benchmark_min_time=3
//   LP_NUM_THREADS=2 taskset -c 3,4 build/rel/bench/bench_levels --benchmark_filter=Window --benchmark_min_time=5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "analytics/orvo_remote_config.hpp"
#include "app/scene_services.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/random.hpp"
#include "engine/world/world.hpp"
#include "opponents/character_spawner.hpp"
#include "opponents/waypoint_manager.hpp"
#include "render/front_end.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudget = 1.0 / 60.0;
const char* const kLevels[] = {"Rooftops", "ConstructionSite", "PoliceChase"};

struct ShippedLevel {
    engine::World world;
    std::unique_ptr<render::FrontEnd> drawing;
    std::vector<parkour::CharacterSpawner*> spawners;
    std::vector<parkour::WaypointManager*> paths;
    int crowd = 0;  // thieves kept alive; 0: the level's own spawners decide

    bool open(const char* scene, bool draw, int keepAlive) {
        crowd = keepAlive;
        world.makeCurrent();
        world.logger().setStderr(false);
        engine::DeviceProfile p = world.device().profile();
        p.screen.w = 1280;
        p.screen.h = 720;
        world.device().setProfile(p);
        world.random().reseed(1);
        // No timed ad break: its screen freezes the game, and a frozen frame costs next to nothing.
        parkour::OrvoRemoteConfig::Inter_timer_ad = 0;
        parkour::app::registerAllTypes(world);
        if (!parkour::app::installSceneLoading(world, engine::dataRoot())) return false;
        const engine::SceneInfo* info = world.scenes().info(scene);
        if (!info || !world.scenes().loadNow(info->index)) return false;
        world.frame(kFrame);
        spawners = world.findObjectsOfType<parkour::CharacterSpawner>();
        paths = world.findObjectsOfType<parkour::WaypointManager>();
        if (spawners.empty() || paths.empty()) return false;
        if (draw) {
            render::FrontEndOptions o;
            o.visible = false;
            o.dataRoot = engine::dataRoot();
            auto f = render::FrontEnd::open(world, o);
            if (!f) {
                std::fprintf(stderr, "no GL: %s\n", f.error().message.c_str());
                return false;
            }
            drawing = std::move(f.value());
        }
        if (crowd > 0)
            for (auto* s : spawners) s->spawnFrequency = 1e6f;  // topped up below instead
        // Ten seconds in: the thieves are out along their paths, the lasers awake.
        for (int i = 0; i < 600; ++i) {
            if (crowd > 0 && i % 3 == 0 && agents() < crowd) spawners[i % spawners.size()]->SpawnCharacter();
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
        for (int n = agents(), i = 0; n < crowd; ++n, ++i) spawners[static_cast<std::size_t>(i) % spawners.size()]->SpawnCharacter();
    }
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void report(benchmark::State& state, const std::vector<double>& frames, double agentsSeen) {
    const double p50 = percentile(frames, 0.5);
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
        level.topUp();
        if (level.drawing) level.drawing->renderFrame();
        frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        agentsSeen += level.agents();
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
