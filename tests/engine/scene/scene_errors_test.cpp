// Malformed scene files: each fails to load with a message that names the
// file, where in it, and what is wrong, and leaves the world empty.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_types.hpp"

namespace scene_test {
namespace {

using ::testing::HasSubstr;

// One row of the table below. The fragments are looked for one by one in a single message, so a
// row can pin the place and the cause and leave the words between them free to change.
struct BadScene {
    const char* file;  // under data/test/scenes/
    std::vector<std::string> fragments;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadScene. Without it a failing row would be printed as raw bytes instead of its file name.
void PrintTo(const BadScene& b, std::ostream* os) { *os << b.file; }

// GoogleTest builds a new fixture object for each row, so the checks on an empty world don't
// depend on which row ran before.
class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsNamingWhereAndBuildsNothing) {
    const BadScene& c = GetParam();
    std::string file = std::string("test/scenes/") + c.file;
    Status s = load(file);
    // This has to be fatal: the next line reads the error, which only a failed load has.
    ASSERT_FALSE(s) << file << " loaded";
    const std::string& m = s.error().message;
    EXPECT_THAT(m, HasSubstr("data/" + file)) << "the message names the file";
    for (const auto& f : c.fragments) EXPECT_THAT(m, HasSubstr(f));
    // Many rows go wrong below the root, at Canvas/Splash for example, so a count of zero also
    // shows that the parents of the faulty object weren't left behind.
    EXPECT_EQ(world.objectCount(), 0u) << m;
    ASSERT_TRUE(world.scenes().lastError().has_value());
    EXPECT_EQ(world.scenes().lastError()->message, m);
}

const BadScene kBadScenes[] = {
    {"bad_unknown_component.json", {"object \"Canvas/Splash\", component \"NoSuchThing\": unknown component type"}},
    {"bad_unknown_field.json", {"object \"Canvas/Splash\", component \"Fader\", field \"switchTme\": unknown field"}},
    {"bad_wrong_type.json",
     {"object \"Canvas/Splash\", component \"Fader\", field \"switchTime\": expected a number, got \"two\""}},
    {"bad_dangling_reference.json",
     {"object \"Canvas/Splash\", component \"Fader\", field \"target\": no object \"Canvas/Missing\" in this scene"}},
    {"bad_event_method.json",
     {"object \"Canvas/Button\", component \"Fader\", field \"onDone[0].method\"", "has no method \"Explode\""}},
    {"bad_event_component.json",
     {"field \"onDone[0].component\"", "object \"Canvas\" has no component \"WinPanel\""}},
    {"bad_event_arg.json", {"field \"onDone[0].arg\"", "expected an integer, got \"three\""}},
    {"bad_event_dynamic.json", {"field \"onDone[0].dynamic\"", "this event passes no argument"}},
    {"bad_asset_path.json",
     {"object \"Canvas/Splash\", component \"Fader\", field \"sprite\"", "no sprite file \"test/sprites/missing.png\""}},
    {"bad_asset_escape.json", {"field \"sprite\"", "leaves the data root"}},
    // "dot.png\u0000.png" would open dot.png: the file calls stop at the NUL.
    {"bad_asset_nul.json",
     {"field \"sprite\": asset path \"test/sprites/dot.png\\u0000.png\" holds a NUL character"}},
    {"bad_asset_not_png.json", {"field \"sprite\"", "not a PNG file"}},
    {"bad_vector_element.json", {"field \"points[1]\"", "expected an object path, got 7"}},
    {"bad_object_key.json", {"object \"Canvas\", field \"colour\": unknown key"}},
    {"bad_layer.json", {"object \"Canvas\", field \"layer\": unknown layer \"Sky\""}},
    {"bad_missing_name.json", {"children[0] of \"Canvas\": \"name\" is required"}},
    {"bad_enum.json", {"field \"mode\"", "unknown FadeMode value \"Bounce\"", "Linear, EaseIn, EaseOut"}},
    {"bad_component_ref.json", {"field \"panel\"", "object \"Canvas\" has no Panel component"}},
    {"bad_template_inside.json",
     {"object \"Level/Thing\", field \"template\"", "test/templates/broken.json: object \"Broken/Part\", component \"Fader\", field \"count\": expected an integer, got \"many\""}},
    {"bad_template_cycle.json", {"loop_a.json", "cannot contain an instance of itself"}},
    {"bad_template_missing.json", {"object \"Ghost\", field \"template\"", "nowhere.json: no such file"}},
    {"bad_template_nul.json", {"object \"Ghost\", field \"template\"", "enemy.json\\u0000.json", "holds a NUL character"}},
    {"bad_scene_key.json", {"unknown key \"lights\""}},
    {"bad_json.json", {"malformed JSON at line 4, column 23"}},
    {"bad_number_overflow.json", {"bad_number_overflow.json: malformed JSON", "1e400"}},
    {"bad_too_deep.json", {"objects nest deeper than 64 levels", "L1/L2/L3"}},
};

// Test names may hold only letters, digits and underscores, so the name is cut at the first dot:
// "bad_enum.json" gives "bad_enum". Names must also be unique, so two rows can't share a file.
INSTANTIATE_TEST_SUITE_P(Files, BadSceneTest, ::testing::ValuesIn(kBadScenes), [](const auto& info) {
    std::string n = info.param.file;
    return n.substr(0, n.find('.'));
});

TEST_F(SceneTest, AMissingSceneFileFails) {
    Status s = load("test/scenes/not_there.json");
    ASSERT_FALSE(s);
    EXPECT_THAT(s.error().message, HasSubstr("test/scenes/not_there.json: no such file"));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SceneTest, AFailedLoadLeavesTheCurrentSceneAsItWas) {
    ASSERT_TRUE(load("test/scenes/level.json"));
    std::size_t before = world.objectCount();
    // Index 0 is the scene already loaded and index 1 is one of the malformed files above, so the
    // second load gets as far as reading fields before it fails.
    world.scenes().setBuildList({SceneInfo{0, "Level", "test/scenes/level.json"},
                                 SceneInfo{1, "Bad", "test/scenes/bad_wrong_type.json"}});
    EXPECT_FALSE(world.scenes().loadScene("Bad"));
    // A single-mode load takes effect at the end of a frame, so the count is compared only after
    // one has run. Checked earlier, the old scene would be there in any case.
    world.frame(0.02);
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_NE(world.find("Canvas/Splash"), nullptr);
}

}  // namespace
}  // namespace scene_test
