// What models and skeletal animation cost, on the shipped art:
//
// - BM_PoseCharacter: posing one character for a frame on the CPU (its
//   animator's clip sampled, a cross-fade half the time, the node matrices
//   and the bone palette), the work a frame does per animated character
//   before the GPU skins it; the headless run does it only for characters
//   with a bone attachment.
// - BM_LoadLevel: loading the heaviest shipped level into a fresh world
//   (its scene, templates, materials, controllers and every model it names,
//   each model file read once however many objects use it).
// - BM_HeavyLevelFrame: a frame of that level drawn at 1280×720 off screen
//   (SDL's offscreen driver, Mesa's llvmpipe) with the player and 30
//   animated thieves in view on its roof, cross-fading between walking and
//   melee, each on its contact shadow, and shadows as the player's switch
//   sets them (hard; PARKOUR_BENCH_SOFT=1 for soft); `sway:1` moves the
//   camera every frame (the shadow map's box follows in steps and the map
//   is drawn again at each); `thieves:0` is the level alone, the peer figure
//   of the same run; `scale` is the 3D pass's render scale in thousandths (the
//   game's default, and 100 for the whole frame). Counters: frames per second, median and 99th
//   percentile frame times (logic and drawing to glFinish), `work_ms` (CPU
//   time a frame over every thread, llvmpipe's included: on a shared
//   machine it moves far less than wall time), draw calls, how many times
//   the shadow map was drawn, the peak resident size. PARKOUR_BENCH_SHOT=FILE
//   writes a screenshot of the first measured frame.
// - BM_HeavyLevelWindowFrame: the same 30 thieves in a visible window, as a
//   player gets the frame: logic and present() (the frame drawn into the
//   window and swapped) to glFinish. `work_ms` is the median CPU time of a
//   frame over every thread. Needs a display; with none the case reports why:
//
//   LP_NUM_THREADS=2 taskset -c 12,13 xvfb-run -a -s "-screen 0 1600x900x24"
//       build/test/bench/bench_models --benchmark_filter=WindowFrame
//
//   LP_NUM_THREADS=2 taskset -c 12,13 build/test/bench/bench_models --benchmark_min_time=3

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_support.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/character/character_body.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/random.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/follow_camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/model_asset.hpp"
#include "engine/render_model/model_pose.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/world/world.hpp"
#include "render/front_end.hpp"
#include "render/gl.hpp"

namespace {

using bench::kFrame;
constexpr const char* kHeaviestLevel = "PoliceChase";  // the most objects of the three levels
constexpr const char* kThief = "models/characters/thief_striped.glb";

// Walk loops; now and then a punch cross-fades in over 0.2 s and back out.
constexpr const char* kThiefController = R"({"name": "BenchThief",
  "parameters": [{"name": "Attack", "type": "trigger"}],
  "clips": [{"name": "Walk", "length": 0.8, "loop": true}, {"name": "Punch", "length": 0.8}],
  "layers": [{"name": "Base", "default": "Walk",
              "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Punch", "clip": "Punch"}],
              "transitions": [{"from": "Walk", "to": "Punch", "when": [{"parameter": "Attack", "mode": "If"}], "duration": 0.2},
                              {"from": "Punch", "to": "Walk", "exitTime": 1, "duration": 0.2}]}]})";

engine::AnimatorControllerRef thiefController() {
    return engine::parseAnimatorController(nlohmann::json::parse(kThiefController), "bench").value();
}

bool openLevel(engine::World& world, const char* name) { return bench::openLevel(world, name, true); }

void BM_PoseCharacter(benchmark::State& state) {
    engine::World world;
    world.logger().setStderr(false);
    world.types().assets().setDataRoot(engine::dataRoot());
    engine::GameObject* o = world.createObject("Thief");
    auto* r = o->addComponent<engine::Renderer>();
    r->setModel(engine::loadModelAsset(world.types().assets(), kThief));
    auto* a = o->addComponent<engine::Animator>();
    a->setController(thiefController());
    if (r->model->broken()) {
        state.SkipWithError("the thief model did not load");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 78 == 0) a->setTrigger("Attack");
        a->advance(static_cast<float>(kFrame));
        benchmark::DoNotOptimize(r->pose());
    }
    state.counters["joints"] = static_cast<double>(r->model->skins[static_cast<std::size_t>(r->model->mainSkin())].joints.size());
}
BENCHMARK(BM_PoseCharacter)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel(benchmark::State& state) {
    double renderers = 0, models = 0;
    for (auto _ : state) {
        engine::World world;
        if (!openLevel(world, kHeaviestLevel)) {
            state.SkipWithError("the level did not load");
            return;
        }
        state.PauseTiming();
        renderers = static_cast<double>(world.findObjectsOfType<engine::Renderer>().size());
        std::vector<const engine::Model*> distinct;
        for (auto* r : world.findObjectsOfType<engine::Renderer>())
            if (r->model && std::find(distinct.begin(), distinct.end(), r->model.get()) == distinct.end())
                distinct.push_back(r->model.get());
        models = static_cast<double>(distinct.size());
        state.ResumeTiming();
    }
    state.counters["renderers"] = renderers;
    state.counters["model_files"] = models;
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// `count` thieves in rows in front of `camera`, on the player's roof, facing
// it, each a step apart in its walk; their animators, for the punches.
std::vector<engine::Animator*> placeThieves(engine::World& world, const engine::Camera& camera, int count) {
    auto* player = world.findObjectOfType<engine::CharacterBody>();
    const float ground = player ? player->transform().position().y : 0.0f;
    const engine::Transform& view = camera.transform();
    const glm::vec3 ahead = glm::normalize(glm::vec3(view.forward().x, 0, view.forward().z));
    const glm::vec3 side(ahead.z, 0, -ahead.x);
    const engine::ModelRef model = engine::loadModelAsset(world.types().assets(), kThief);
    const engine::AnimatorControllerRef controller = thiefController();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* t = world.createObject("Thief");
        const float row = static_cast<float>(i / 6), column = static_cast<float>(i % 6) - 2.5f;
        glm::vec3 at = view.position() + ahead * (6 + row * 2.5f) + side * (column * 1.6f);
        at.y = ground;
        t->transform().setPosition(at);
        t->transform().setRotation(glm::quatLookAt(ahead, glm::vec3(0, 1, 0)));
        auto* r = t->addComponent<engine::Renderer>();
        r->setModel(model);
        auto* a = t->addComponent<engine::Animator>();
        a->setController(controller);
        a->advance(static_cast<float>(i) * 0.13f);
        animators.push_back(a);
    }
    return animators;
}

// The heaviest level opened and one frame run; its camera, or null with the
// benchmark skipped saying why.
engine::Camera* openHeavyLevel(benchmark::State& state, engine::World& world) {
    if (!openLevel(world, kHeaviestLevel)) {
        state.SkipWithError("the level did not load");
        return nullptr;
    }
    world.frame(kFrame);
    auto* camera = world.findObjectOfType<engine::Camera>();
    if (!camera) state.SkipWithError("the level has no camera");
    return camera;
}

void BM_HeavyLevelFrame(benchmark::State& state) {
    const int thieves = static_cast<int>(state.range(0));
    const bool sway = state.range(1) != 0;
    const float scale = static_cast<float>(state.range(2)) / 1000.0f;
    engine::World world;
    engine::Camera* camera = openHeavyLevel(state, world);
    if (!camera) return;
    // Shadows as the player's switch sets them ("AreShadowsOn": hard), through the level's settings panel.
    if (getenv("PARKOUR_BENCH_SOFT"))
        for (auto* sun : world.findObjectsOfType<engine::Light>()) sun->shadows = engine::LightShadows::Soft;
    auto f = bench::openOffscreen(world, scale);
    if (!f) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    const engine::Transform& view = camera->transform();
    const glm::vec3 ahead = glm::normalize(glm::vec3(view.forward().x, 0, view.forward().z));
    const glm::vec3 side(ahead.z, 0, -ahead.x);
    std::vector<engine::Animator*> animators = placeThieves(world, *camera, thieves);
    // Steady frames only: the first ones compile shaders and upload the level's models and textures.
    for (int i = 0; i < 10; ++i) {
        world.frame(kFrame);
        f->renderFrame();
    }
    if (const char* shot = getenv("PARKOUR_BENCH_SHOT")) {
        f->screenshot(shot);
        (void)f->finish();
    }
    // Swaying: the camera swings 12 m to and fro along the course and 1.5 m
    // from side to side, a cycle every 3 s (harder than a run: a few seconds
    // of frames must see the box step); the light's box follows it in steps,
    // and each step draws the shadow map again.
    if (sway)
        if (auto* follow = camera->gameObject().getComponent<engine::FollowCamera>()) follow->setEnabled(false);
    engine::Transform& eye = camera->transform();
    const glm::vec3 home = eye.position();
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    int n = 0;
    const double cpu0 = bench::processCpuSeconds();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (++n % 40 == 0 && !animators.empty()) animators[static_cast<std::size_t>(n / 40) % animators.size()]->setTrigger("Attack");
        if (sway) {
            const float t = static_cast<float>(n * kFrame);
            eye.setPosition(home + ahead * (12 * std::sin(t * 2.0f)) + side * (1.5f * std::sin(t * 1.3f)));
        }
        world.frame(kFrame);
        f->renderFrame();
        frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double cpu = bench::processCpuSeconds() - cpu0;
    double sum = 0;
    for (double d : frames) sum += d;
    state.counters["work_ms"] = frames.empty() ? 0 : cpu / static_cast<double>(frames.size()) * 1e3;
    state.counters["fps"] = static_cast<double>(frames.size()) / sum;
    state.counters["p50_ms"] = bench::percentile(frames, 0.50) * 1e3;
    state.counters["p99_ms"] = bench::percentile(frames, 0.99) * 1e3;
    state.counters["thieves"] = thieves;
    state.counters["scene_px"] = f->sceneSize().x * f->sceneSize().y;
    state.counters["draw_calls"] = f->sceneDrawCalls();
    state.counters["shadow_maps"] = f->shadowMapRenders();
    state.counters["peak_rss_mb"] = bench::peakResidentMb();
}
// sway 1: the camera moves every frame (the shadow map is drawn again each time its box steps);
// scale: the 3D pass's render scale in thousandths (1000: the whole frame; the game's default beside it).
constexpr int kDefaultScale = static_cast<int>(render::kSoftwareRenderScale * 1000 + 0.5f);
BENCHMARK(BM_HeavyLevelFrame)
    ->ArgNames({"thieves", "sway", "scale"})
    ->Args({30, 0, kDefaultScale})
    ->Args({30, 0, 1000})
    ->Args({30, 1, kDefaultScale})
    ->Args({0, 0, kDefaultScale})
    ->Args({0, 0, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame as BM_HeavyLevelFrame (30 thieves, still camera) in a
// visible window, as a player gets it: the game's logic and present(), which
// draws the frame into the window and swaps, timed frame by frame (wall and
// CPU over every thread), and the peak resident size. Needs a display; run it under
// `xvfb-run -a -s "-screen 0 1600x900x24"` (a 1280×720 screen shrinks the
// window to fit, 1166×656); without one it reports why and measures nothing.
void BM_HeavyLevelWindowFrame(benchmark::State& state) {
    const int thieves = static_cast<int>(state.range(0));
    const float scale = static_cast<float>(state.range(1)) / 1000.0f;
    engine::World world;
    engine::Camera* camera = openHeavyLevel(state, world);
    if (!camera) return;
    std::string why;
    auto f = bench::openWindow(world, scale, why);
    if (!f) {
        state.SkipWithError(("no window (" + why + ")").c_str());
        return;
    }
    std::vector<engine::Animator*> animators = placeThieves(world, *camera, thieves);
    for (int i = 0; i < 10; ++i) {
        world.frame(kFrame);
        f->pumpEvents();
        f->present();
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> wall, work;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = bench::processCpuNow();
        if (++n % 40 == 0 && !animators.empty()) animators[static_cast<std::size_t>(n / 40) % animators.size()]->setTrigger("Attack");
        world.frame(kFrame);
        f->pumpEvents();
        f->present();
        glFinish();  // the swap has handed the frame over; nothing of it runs into the next
        wall.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        work.push_back(bench::processCpuNow() - c0);
    }
    double sum = 0;
    for (double d : wall) sum += d;
    const glm::ivec2 size = f->targetSize();
    state.counters["fps"] = static_cast<double>(wall.size()) / sum;
    state.counters["p50_ms"] = bench::percentile(wall, 0.50) * 1e3;
    state.counters["p99_ms"] = bench::percentile(wall, 0.99) * 1e3;
    state.counters["work_ms"] = bench::percentile(work, 0.50) * 1e3;
    state.counters["window_px"] = size.x * size.y;
    state.counters["peak_rss_mb"] = bench::peakResidentMb();
    state.counters["scene_px"] = f->sceneSize().x * f->sceneSize().y;
}
BENCHMARK(BM_HeavyLevelWindowFrame)
    ->ArgNames({"thieves", "scale"})
    ->Args({30, kDefaultScale})
    ->Args({30, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
