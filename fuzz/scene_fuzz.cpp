// libFuzzer target: scene files, template files and the build list. The input
// is written as one file under a scratch data root (beside a link to the
// scene fixtures of data/test/, so an input may name their templates and
// sprites, or itself as a template) and read as all three. Each reader
// refuses or accepts, never crashes; a scene it accepts loads into a world
// and runs a frame, a template it accepts is placed twice and copied, and
// both dump.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/build_list.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_dump.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/world/world.hpp"
#include "scene_test_types.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kInput = "fuzz/input.json";

struct Setup {
    FuzzScratch scratch{"parkour-scene-fuzz"};
    const fs::path& root = scratch.path;
    engine::World* world = nullptr;

    Setup() {
        fs::create_directories(root / "fuzz");
        std::error_code ec;
        fs::create_directory_symlink(fs::path(PARKOUR_FUZZ_DATA_DIR) / "test", root / "test", ec);
        // Never torn down: the fuzzer ends the process with inputs in flight.
        world = new engine::World();
        world->makeCurrent();
        world->logger().setStderr(false);
        world->journal().setSink([](const engine::ojson&) {});
        scene_test::registerTestTypes(world->types());
        world->types().assets().setDataRoot(root);
        world->scenes().setLoader(std::make_unique<engine::JsonSceneLoader>(world->types()));
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = setup();
    engine::World& world = *s.world;
    const fs::path file = s.root / kInput;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The file changed under the same name: forget what was read from it.
    world.types().assets().clear();

    (void)engine::readBuildList(file);

    auto scene = engine::readSceneFile(world.types(), kInput);
    if (scene) {
        world.scenes().setBuildList({engine::SceneInfo{0, "Fuzz", kInput}});
        if (!world.scenes().loadNow(0)) std::abort();  // read and checked, so it builds
        world.frame(1.0 / 60);
        (void)engine::dumpScene(world);
    }

    world.types().assets().clear();
    auto tmpl = engine::readTemplateFile(world.types(), kInput);
    if (tmpl) {
        auto placed = engine::instantiate(world, kInput);
        if (!placed) std::abort();
        if (auto copy = engine::instantiate(world, *placed.value()); !copy) std::abort();
        world.frame(1.0 / 60);
        (void)engine::dumpScene(world);
    }
    // Leave no objects for the next input.
    for (engine::GameObject* o : world.rootObjects()) world.destroy(o);
    world.frame(1.0 / 60);
    return 0;
}
