#pragma once
// A world set up to read the scene fixtures under data/test/, with the small
// component types of scene_test_types.hpp.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"
#include "scene_test_types.hpp"

namespace scene_test {

// A quiet world that knows the test types and reads data/test/.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        world.logger().setStderr(false);
        // Keeps Error and above only, so a warning does not show up in errors.
        world.logger().addListener([this](LogLevel level, std::string_view text, bool) {
            if (level >= LogLevel::Error) errors.emplace_back(text);
        });
        // Other kinds of journal line are skipped. A Recorder labelled "a" that wakes up adds
        // "a:awake".
        world.journal().setSink([this](const ojson& line) {
            if (line["kind"] == "callback")
                callbacks.push_back(line["who"].get<std::string>() + ":" + line["what"].get<std::string>());
        });
        registerTestTypes(world.types());
        world.types().assets().setDataRoot(PARKOUR_DATA_DIR);
        world.scenes().setLoader(std::make_unique<JsonSceneLoader>(world.types()));
    }

    // Loads one scene file as the whole build list.
    Status load(const std::string& file) {
        // Replaces the former list, so the file is always at index 0, the index loaded next.
        world.scenes().setBuildList({SceneInfo{0, "Test", file}});
        return world.scenes().loadNow(0);
    }

    // Gives null both for an unknown path and for an object without a T, so check the result
    // before using it.
    template <class T>
    T* component(std::string_view path) {
        GameObject* o = world.find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Before the world: its teardown still records disable callbacks.
    std::vector<std::string> errors;
    std::vector<std::string> callbacks;
    // Members are destroyed in reverse order, so the world goes first, while the vectors its
    // logger and journal lambdas write to still exist.
    World world;
};

}  // namespace scene_test
