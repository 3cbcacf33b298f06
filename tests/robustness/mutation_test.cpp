// Damaged copies of the shipped data files, fed to every reader of outside
// data: each must come back as a clean error or a usable value, never a crash,
// a hang or undefined behaviour (the suite also runs under ASan and UBSan).
// The damage is seeded, so a failure repeats exactly.
#include <gtest/gtest.h>

#include "app/scene_services.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scene_services.hpp"
#include "app/scenario.hpp"
#include "engine/core/json_text.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device_profile.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"

namespace {

constexpr int kRounds = 400;

std::string readData(const std::string& relative) {
    std::ifstream in(engine::dataRoot() / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One to four edits: cut a run, repeat a run, or drop in JSON-ish bytes.
std::string damage(std::string text, engine::Random& rng) {
    static const std::string kBytes = "{}[]\",:0123456789.-+eE truefalsnul\\/\x01\xff";
    int edits = rng.range(1, 5);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        int at = rng.range(0, static_cast<int>(text.size()));
        int len = rng.range(1, 12);
        switch (rng.range(0, 4)) {
            case 0: text.erase(at, len); break;
            case 1: text.insert(at, text.substr(at, len)); break;
            case 2: text[at] = kBytes[rng.range(0, static_cast<int>(kBytes.size()))]; break;
            default: text.insert(at, 1, kBytes[rng.range(0, static_cast<int>(kBytes.size()))]); break;
        }
    }
    return text;
}

// Replaces one value somewhere in the tree with an odd one of another type or
// an extreme: what an author's typo or a bad merge does to a file that still parses.
void damageValue(nlohmann::json& root, engine::Random& rng) {
    std::vector<nlohmann::json*> nodes;
    std::vector<nlohmann::json*> stack{&root};
    while (!stack.empty()) {
        nlohmann::json* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        if (n->is_structured())
            for (auto& child : *n) stack.push_back(&child);
    }
    static const nlohmann::json kOdd[] = {nullptr, -1, 0, 1e9, -1e9, 0.5, "", "x", "Canvas/Nowhere",
                                          nlohmann::json::array(), nlohmann::json::object(), true};
    nlohmann::json* target = nodes[rng.range(0, static_cast<int>(nodes.size()))];
    *target = kOdd[rng.range(0, static_cast<int>(std::size(kOdd)))];
}

TEST(Mutation, DamagedScenesAreRefusedOrBuildAndRun) {
    for (const char* file : {"scenes/startup.json", "scenes/main_menu.json"}) {
        const std::string original = readData(file);
        ASSERT_FALSE(original.empty()) << file;
        engine::Random rng(0xC0FFEE);
        int built = 0;
        for (int round = 0; round < kRounds; ++round) {
            engine::World w;
            w.makeCurrent();
            w.logger().setStderr(false);
            // The game's one list of component types, as the program registers them.
            parkour::app::registerAllTypes(w);
            ASSERT_TRUE(engine::useJsonScenes(w, engine::dataRoot()));
            // Odd rounds break the text, even rounds a value of a file that still parses.
            auto json = round % 2 ? engine::parseJsonText(damage(original, rng), "damaged.json")
                                  : engine::parseJsonText(original, "damaged.json");
            if (!json) {
                EXPECT_NE(json.error().message.find("damaged.json"), std::string::npos);
                continue;
            }
            if (round % 2 == 0) damageValue(json.value(), rng);
            auto doc = engine::readSceneJson(w.types(), "damaged.json", json.value());
            if (!doc) {
                EXPECT_NE(doc.error().message.find("damaged.json"), std::string::npos) << doc.error().message;
                continue;
            }
            engine::JsonSceneLoader loader(w.types());
            auto roots = loader.build(w, *doc.value(), 1);
            if (!roots) continue;
            ++built;
            w.activateBuilt(roots.value());
            for (int f = 0; f < 30; ++f) w.frame(0.1);
        }
        // Enough damaged copies stay valid to exercise building and running them too.
        EXPECT_GT(built, kRounds / 20) << file;
    }
}

TEST(Mutation, DamagedScenariosAreRefusedWithTheirName) {
    for (const char* file : {"scenarios/demo.json", "scenarios/smoke.json"}) {
        const std::string original = readData(file);
        engine::Random rng(7);
        for (int round = 0; round < kRounds; ++round) {
            auto sc = parkour::app::parseScenario(damage(original, rng), "damaged.json");
            if (!sc) {
                EXPECT_NE(sc.error().message.find("damaged.json"), std::string::npos) << sc.error().message;
            }
        }
    }
}

TEST(Mutation, DamagedDeviceProfilesLeaveTheProfileWhole) {
    const std::string original = readData("profiles/low_end_android10.json");
    engine::Random rng(11);
    for (int round = 0; round < kRounds; ++round) {
        auto json = engine::parseJsonText(damage(original, rng), "damaged.json");
        if (!json) continue;
        engine::DeviceProfile p = engine::DeviceProfile::defaults();
        engine::Status s = p.applyJson(json.value(), "damaged.json");
        if (!s) {
            EXPECT_NE(s.error().message.find("damaged.json"), std::string::npos);
            EXPECT_EQ(p.memory_mb, engine::DeviceProfile::defaults().memory_mb);  // untouched on error
        }
    }
}

}  // namespace
