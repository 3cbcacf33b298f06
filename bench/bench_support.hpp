#pragma once
// What the level benchmarks share (bench_models, bench_render, bench_levels):
// a shipped scene opened as the game opens it on a 1280×720 device, the
// off-screen window that draws it (SDL's offscreen driver, Mesa's llvmpipe
// without a GPU), a crowd of thieves kept at a count through the level's own
// spawners, and the frame-time figures every case reports.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_services.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/random.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "opponents/character_spawner.hpp"
#include "opponents/waypoint_manager.hpp"
#include "render/front_end.hpp"
#include "render/render_scale.hpp"

namespace bench {

inline constexpr double kFrame = 1.0 / 60.0;

// Loads the scene named `scene` into `world`, as the game would on a
// 1280×720 screen with the random seed 1. `shadows`: the player's stored
// switch ("AreShadowsOn", which the level's settings panel applies to the sun
// before the first frame) on or off (absent: a fresh install's default);
// nullopt leaves the store as it is.
inline bool openLevel(engine::World& world, const std::string& scene, std::optional<bool> shadows) {
    world.makeCurrent();  // the game's static settings read the current world's store
    world.logger().setStderr(false);
    engine::DeviceProfile p = world.device().profile();
    p.screen.w = 1280;
    p.screen.h = 720;
    world.device().setProfile(p);
    world.random().reseed(1);
    if (shadows == true) world.prefs().setInt("AreShadowsOn", 1);
    if (shadows == false) world.prefs().deleteKey("AreShadowsOn");
    parkour::app::registerAllTypes(world);
    if (!parkour::app::installSceneLoading(world, engine::dataRoot())) return false;
    const engine::SceneInfo* info = world.scenes().info(scene);
    return info && world.scenes().loadNow(info->index);
}

// The off-screen window drawing `world` at the device's screen size; null
// (with the reason on stderr) when no GL 3.3 surface opens. The 3D pass at
// `renderScale` of it: the game's default for this GL unless a benchmark asks otherwise.
inline std::unique_ptr<render::FrontEnd> openOffscreen(engine::World& world,
                                                       std::optional<float> renderScale = std::nullopt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = engine::dataRoot();
    o.renderScale = renderScale;
    auto f = render::FrontEnd::open(world, o);
    if (!f) {
        std::fprintf(stderr, "no GL: %s\n", f.error().message.c_str());
        return nullptr;
    }
    return std::move(f.value());
}

// A visible window drawing `world` (the device's screen, shrunk to fit the
// display), the 3D pass at `renderScale`; null with `why` set when none opens
// (no display: run under xvfb-run).
inline std::unique_ptr<render::FrontEnd> openWindow(engine::World& world, std::optional<float> renderScale,
                                                    std::string& why) {
    // openOffscreen's choice of driver would keep any window from opening.
    if (const char* d = getenv("SDL_VIDEODRIVER"); d && std::string(d) == "offscreen") unsetenv("SDL_VIDEODRIVER");
    render::FrontEndOptions o;
    o.visible = true;
    o.dataRoot = engine::dataRoot();
    o.renderScale = renderScale;
    auto f = render::FrontEnd::open(world, o);
    if (!f) {
        why = f.error().message;
        return nullptr;
    }
    return std::move(f.value());
}

// CPU seconds the whole process has used so far, every thread, at the
// clock's own resolution (getrusage's is too coarse for one frame).
inline double processCpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A level's thieves kept at `count` alive through its own spawners (their
// own timers stopped), spread along the paths by the warm-up; or, with
// kOwnSpawners, left to the level's spawners as they are authored.
struct Crowd {
    static constexpr int kOwnSpawners = -1;
    std::vector<parkour::CharacterSpawner*> spawners;
    std::vector<parkour::WaypointManager*> paths;
    int count = 0;

    // False when the level has no spawner or no path.
    bool find(engine::World& world, int keepAlive) {
        count = keepAlive;
        spawners = world.findObjectsOfType<parkour::CharacterSpawner>();
        paths = world.findObjectsOfType<parkour::WaypointManager>();
        if (spawners.empty() || paths.empty()) return false;
        if (count != kOwnSpawners)
            for (auto* s : spawners) s->spawnFrequency = 1e6f;  // topped up below instead
        return true;
    }
    int alive() const {
        // A graph's list holds only live agents: each leaves it as it goes.
        int n = 0;
        for (auto* g : paths) n += g->AgentQuantity();
        return n;
    }
    void spawnOne(std::size_t i) { spawners[i % spawners.size()]->SpawnCharacter(); }
    void topUp() {
        for (int n = alive(), i = 0; n < count; ++n, ++i) spawnOne(static_cast<std::size_t>(i));
    }
    // `frames` frames of game time, one thief spawned every `every` frames
    // while fewer than the count are out, so they spread along the paths;
    // then topped up.
    void warmUp(engine::World& world, int frames, int every) {
        for (int i = 0; i < frames; ++i) {
            if (count > 0 && i % every == 0 && alive() < count) spawnOne(static_cast<std::size_t>(i / every));
            world.frame(kFrame);
        }
        topUp();
    }
};

inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// CPU seconds the whole process has used so far, every thread (llvmpipe's
// raster threads too): on a shared machine this moves less than wall time,
// so a frame's work is compared by it as well as by its duration.
inline double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The process's peak resident size so far, in MB.
inline double peakResidentMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace bench
