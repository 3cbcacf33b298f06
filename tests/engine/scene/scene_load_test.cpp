// A whole scene file read, built and activated: every field type, references
// (also into template instances), placement, and what a QA dump shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/build_list.hpp"
#include "engine/scene/json_text.hpp"
#include "engine/scene/scene_document.hpp"
#include "engine/scene/scene_dump.hpp"
#include "engine/scene/scene_reader.hpp"
#include "test_types.hpp"

namespace scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads level.json afresh for each test. A failed ASSERT in SetUp keeps the test body from
// running, so the bodies can use the objects of that scene. Tests that need another file, or no
// scene at all, use SceneTest directly.
class LevelTest : public SceneTest {
protected:
    void SetUp() override {
        Status s = load("test/scenes/level.json");
        ASSERT_TRUE(s) << s.error().message;
    }
};

TEST_F(LevelTest, PlainFieldsOfEveryKind) {
    Fader* f = component<Fader>("Canvas/Splash");
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->switchTime, 2.5f);
    EXPECT_TRUE(f->loop);
    EXPECT_EQ(f->count, 4);
    EXPECT_DOUBLE_EQ(f->weight, 0.25);
    EXPECT_EQ(f->label, "splash");
    // Only setLabel raises this counter, so a direct write to the member would leave it at 0, and
    // a second call would make it 2.
    EXPECT_EQ(f->labelSets, 1) << "a property is written through its setter";
    EXPECT_EQ(f->mode, FadeMode::EaseOut);
    EXPECT_EQ(f->size, glm::vec2(100, 50));
    EXPECT_EQ(f->offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(f->rect, glm::vec4(0, 0, 1, 1));
    // The glm constructor takes w first, so this is the identity turn. Scene files write the same
    // quaternion with w last, as [0, 0, 0, 1].
    EXPECT_EQ(f->turn, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(f->tint, (Color{1, 0.5f, 0, 1})) << "alpha defaults to 1";
    ASSERT_NE(f->sprite, nullptr);
    EXPECT_EQ(f->sprite->path, "test/sprites/wide.png");
    EXPECT_EQ(f->sprite->name, "wide");
    EXPECT_EQ(f->sprite->width, 16);
    EXPECT_EQ(f->sprite->height, 4);
    ASSERT_EQ(f->frames.size(), 2u);
    EXPECT_EQ(f->frames[0]->width, 3);
    EXPECT_EQ(f->frames[0]->height, 2);
    EXPECT_EQ(f->frames[1], f->sprite) << "one sprite per file";
    EXPECT_EQ(f->spawn.path, "test/templates/enemy.json");
    EXPECT_NE(f->spawn.doc, nullptr);
}

TEST_F(LevelTest, ObjectsTagsLayersAndPlacement) {
    GameObject* canvas = world.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->tag(), "MainCanvas");
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(world.find("Enemies")->layer(), 9);
    EXPECT_EQ(world.find("Canvas/Button")->tag(), "Untagged");

    const Transform& t = world.find("Canvas/Splash")->transform();
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(t.localScale(), glm::vec3(2, 2, 2));
    // Turning the forward axis avoids comparing quaternion components, whose signs may differ for
    // one and the same turn. A yaw of 90 degrees takes (0, 0, 1) to (sin 90, 0, cos 90) = (1, 0,
    // 0).
    glm::vec3 fwd = t.localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, 1, 1e-5) << "a yaw of 90 degrees turns +Z to +X";
    EXPECT_NEAR(fwd.z, 0, 1e-5);

    GameObject* win = world.find("Canvas/WinPanel");
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->activeSelf());
    EXPECT_FALSE(win->activeInHierarchy());
    // The same quarter turn as on Splash, but authored as a quaternion. If x, y, z and w were read
    // in the wrong order, the forward axis would end up elsewhere.
    glm::vec3 winFwd = win->transform().localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(winFwd.x, 1, 1e-5) << "the quaternion form, [x, y, z, w]";
}

TEST_F(LevelTest, EulerFieldsAndObjectRotationsAgree) {
    // A rotation field and an object's rotation written the same way must
    // mean the same turn, or aiming code and placed objects disagree.
    glm::quat field = component<Fader>("Canvas/Button")->turn;
    glm::quat object = world.find("Canvas/Button")->transform().localRotation();
    // q and -q are the same rotation, so a dot product near -1 is agreement as well, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(glm::dot(field, object)), 1.0f, 1e-5f);
}

TEST_F(LevelTest, ReferencesResolveToTheBuiltObjects) {
    Fader* f = component<Fader>("Canvas/Splash");
    GameObject* win = world.find("Canvas/WinPanel");
    EXPECT_EQ(f->target.get(), win) << "a reference to an inactive object still resolves";
    // The handle must hold the very component on that object, not just one of the right type, so
    // it is compared with what a lookup on the object returns.
    EXPECT_EQ(f->panel.get(), win->getComponent<WinPanel>());
    ASSERT_EQ(f->points.size(), 3u);
    EXPECT_EQ(f->points[0].get(), world.find("Canvas"));
    ASSERT_NE(f->points[1].get(), nullptr);
    EXPECT_EQ(f->points[1]->tag(), "First") << "of two siblings with one name, the first";
    EXPECT_EQ(f->points[2].get(), world.find("Enemies/EnemyB/Gun")) << "a path may reach into a template instance";
}

TEST_F(LevelTest, TemplateInstancesKeepTheirOwnReferences) {
    GameObject* a = world.find("Enemies/EnemyA");
    GameObject* b = world.find("Enemies/EnemyB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 9);
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf()) << "the instance's own \"active\" wins";

    GameObject* gunA = a->findChild("Gun");
    GameObject* gunB = b->findChild("Gun");
    ASSERT_NE(gunA, nullptr);
    EXPECT_EQ(gunA->transform().localPosition(), glm::vec3(0, 1, 0));
    auto* ra = a->getComponent<Recorder>();
    // Both enemies come from templates with the same inner paths. If "Gun" were looked up from the
    // scene root or in the first instance, EnemyB's buddy, checked below, would not be its own
    // gun.
    EXPECT_EQ(ra->buddy.get(), gunA) << "paths in a template are relative to its instance's root";
    EXPECT_EQ(ra->partner.get(), gunA->getComponent<Recorder>());
    EXPECT_EQ(b->getComponent<Recorder>()->buddy.get(), gunB);
    EXPECT_EQ(gunA->getComponent<Recorder>()->buddy.get(), a) << "\".\" is the instance's root";
    EXPECT_FALSE(gunA->getComponent<Fader>()->enabled());
}

TEST_F(LevelTest, ActiveObjectsWereCreatedAndEnabledAndStartNextFrame) {
    // Awake and enable run as a pair for one recorder before the next one is touched, and the
    // parent goes before its child. Code in awake can't count on a child having woken.
    EXPECT_THAT(callbacks, ElementsAre("enemy:awake", "enemy:enable", "gun:awake", "gun:enable"))
        << "EnemyB is inactive: its recorders have not woken";
    // Cleared so that the next check sees only what the frame itself caused; otherwise the four
    // entries above would still be in the list.
    callbacks.clear();
    world.frame(0.02);
    EXPECT_THAT(callbacks, ElementsAre("enemy:start", "gun:start"));
}

TEST_F(LevelTest, FieldsReadBackAsJson) {
    ojson f = world.types().readFields(*component<Fader>("Canvas/Splash"));
    EXPECT_EQ(f["type"], "Fader");
    EXPECT_EQ(f["enabled"], true);
    EXPECT_EQ(f["mode"], "EaseOut");
    EXPECT_EQ(f["label"], "splash");
    EXPECT_EQ(f["sprite"], "test/sprites/wide.png");
    EXPECT_EQ(f["target"], "Canvas/WinPanel");
    // A component reference needs both the object's path and the type name, while a plain object
    // reference, such as "target" above, is written as the path alone.
    EXPECT_EQ(f["panel"], (ojson{{"object", "Canvas/WinPanel"}, {"component", "WinPanel"}}));
    // The second entry is the sibling tagged "First". Its path reads the same as that of the other
    // "Same", so the output alone can't tell the two apart.
    EXPECT_EQ(f["points"], (ojson::array({"Canvas", "Canvas/Same", "Enemies/EnemyB/Gun"})));
    EXPECT_EQ(f["tint"], (ojson::array({1.0, 0.5, 0.0, 1.0})));
    EXPECT_EQ(f["spawn"], "test/templates/enemy.json");
    ojson b = world.types().readFields(*component<Fader>("Canvas/Button"));
    // The component stays "Panel", the base type name, although the object carries a WinPanel.
    EXPECT_EQ(b["onDone"][1], (ojson{{"target", "Canvas/WinPanel"}, {"component", "Panel"}, {"method", "SetCount"}, {"arg", 3}}));
    EXPECT_EQ(b["onValue"][0]["dynamic"], true);
}

TEST_F(LevelTest, DumpListsEveryObjectDepthFirst) {
    ojson d = dumpScene(world);
    std::vector<std::string> paths;
    for (const auto& e : d) paths.push_back(e["path"]);
    // Each parent comes directly before its own subtree, and siblings keep their order. The
    // indices used below depend on this list: 8 is EnemyA's Gun, 9 is EnemyB and 10 is EnemyB's
    // Gun. An object added to level.json shifts them.
    EXPECT_THAT(paths, ElementsAre("Canvas", "Canvas/Splash", "Canvas/WinPanel", "Canvas/Same", "Canvas/Same",
                                   "Canvas/Button", "Enemies", "Enemies/EnemyA", "Enemies/EnemyA/Gun",
                                   "Enemies/EnemyB", "Enemies/EnemyB/Gun"));
    EXPECT_EQ(d[0]["components"], ojson::array({"Panel"}));
    EXPECT_EQ(d[8]["components"], ojson::array({"Recorder", "Fader"}));
    EXPECT_EQ(d[9]["active"], false);
    EXPECT_EQ(d[10]["active"], true);
    EXPECT_EQ(d[10]["active_in_hierarchy"], false) << "EnemyB's Gun is active itself, under an inactive parent";
}

TEST_F(SceneTest, TemplatesAreReadOncePerWorld) {
    auto a = readTemplateFile(world.types(), "test/templates/enemy.json");
    auto b = readTemplateFile(world.types(), "test/templates/./enemy.json");
    ASSERT_TRUE(a) << a.error().message;
    ASSERT_TRUE(b);
    // Equal documents wouldn't be enough here: the two results must be the same one, although the
    // second path is spelled with "./". The spawn field, filled by a scene load later on, must
    // share it too.
    EXPECT_EQ(a.value(), b.value());
    ASSERT_TRUE(load("test/scenes/level.json"));
    EXPECT_EQ(component<Fader>("Canvas/Splash")->spawn.doc, a.value());

    // This world doesn't come from the fixture, so its types and data root are set by hand before
    // it reads anything.
    World second;
    registerTestTypes(second.types());
    second.types().assets().setDataRoot(PARKOUR_DATA_DIR);
    auto c = readTemplateFile(second.types(), "test/templates/enemy.json");
    ASSERT_TRUE(c);
    EXPECT_NE(c.value(), a.value()) << "another world reads its own";
}

// Naming a template in a field only refers to it, so a template that spawns copies of itself can
// be read. An instance nested inside itself would never end, and bad_template_cycle.json covers
// its refusal.
TEST_F(SceneTest, ATemplateMayNameItselfInAField) {
    auto t = readTemplateFile(world.types(), "test/templates/self_spawner.json");
    ASSERT_TRUE(t) << t.error().message;
}

TEST_F(SceneTest, SixtyFourLevelsOfObjectsAreFine) {
    Status s = load("test/scenes/deep_ok.json");
    ASSERT_TRUE(s) << s.error().message;
    std::string path = "L1";
    // Builds "L1/L2/.../L64", the deepest object allowed. bad_too_deep.json covers what happens
    // past that limit.
    for (int i = 2; i <= 64; ++i) path += "/L" + std::to_string(i);
    EXPECT_NE(world.find(path), nullptr);
}

TEST_F(SceneTest, DeeplyNestedJsonIsRefusedBeforeParsing) {
    // All the brackets are on one line, so the column equals the depth: column 201 means the 201st
    // open bracket is the first one refused, long before the end of the text.
    std::string text(100000, '[');
    auto r = parseJsonText(text, "deep.json");
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error().message, HasSubstr("nesting deeper than"));
    EXPECT_THAT(r.error().message, HasSubstr("line 1, column 201"));
}

TEST_F(SceneTest, DuplicateKeysAreRefusedWhereTheSecondOneIs) {
    struct Case {
        const char* text;
        const char* where;  // empty: the text is fine
    };
    for (const Case& c : {
             Case{R"({"name": "A", "name": "B"})", "line 1, column 15: duplicate key \"name\""},
             Case{"{\"objects\": [{\"name\": \"A\"},\n  {\"name\": \"B\", \"active\": true, \"active\": false}]}",
                  "line 2, column 33: duplicate key \"active\""},
             Case{R"({"a": {"b": 1}, "a\u0062": 1, "\u0061": 2})", "line 1, column 31: duplicate key \"a\""},
             Case{R"({"a": {"a": {"a": 1}}, "b": [{"a": 1}, {"a": 2}]})", ""},
         }) {
        SCOPED_TRACE(c.text);
        auto r = parseJsonText(c.text, "dup.json");
        if (!*c.where) {
            EXPECT_TRUE(r) << r.error().message;
            continue;
        }
        ASSERT_FALSE(r);
        EXPECT_THAT(r.error().message, HasSubstr(std::string("dup.json: malformed JSON at ") + c.where));
    }
}

TEST_F(SceneTest, ANulByteIsRefusedWhereItIsNotTakenForTheEnd) {
    using namespace std::string_literals;
    // The text is a std::string, and the literals carry the s suffix, so that the length includes
    // the NUL. A plain C string would end there and the parser would never be given the byte.
    struct Case {
        std::string text;
        const char* where;
    };
    // Positions count from 1. The first text has 13 characters before its NUL, which gives column
    // 14, and in the last one the line break restarts the count, so the NUL after " 2]" is at
    // column 4.
    for (const Case& c : {
             Case{"{\"steps\": []}\0{garbage"s, "line 1, column 14"},
             Case{"\0"s, "line 1, column 1"},
             Case{"{\"name\": \"A\0B\"}"s, "line 1, column 12"},
             Case{"[1,\n 2]\0"s, "line 2, column 4"},
         }) {
        SCOPED_TRACE(c.where);
        auto r = parseJsonText(c.text, "nul.json");
        ASSERT_FALSE(r);
        EXPECT_THAT(r.error().message, HasSubstr(std::string("nul.json: malformed JSON at ") + c.where + ": a NUL byte"));
    }
}

TEST_F(SceneTest, BuildListGivesIndexByPosition) {
    // The build list is opened by its full path, while the files named inside it stay relative to
    // the data root.
    auto list = readBuildList(std::string(PARKOUR_DATA_DIR) + "/test/scenes/build.json");
    ASSERT_TRUE(list) << list.error().message;
    ASSERT_EQ(list.value().size(), 2u);
    EXPECT_EQ(list.value()[1].index, 1);
    EXPECT_EQ(list.value()[1].name, "DeepOk");
    EXPECT_EQ(list.value()[1].file, "test/scenes/deep_ok.json");

    auto dup = readBuildList(std::string(PARKOUR_DATA_DIR) + "/test/scenes/bad_build_list.json");
    ASSERT_FALSE(dup);
    // Of two entries with one name, the later is blamed, as with duplicate keys.
    EXPECT_THAT(dup.error().message, HasSubstr("bad_build_list.json: scenes[1], field \"name\""));
    EXPECT_THAT(dup.error().message, HasSubstr("listed twice"));
}

// A scene file that could never load fails the start, naming its entry.
TEST_F(SceneTest, UseJsonScenesRefusesABuildListEntryHoldingANul) {
    Status s = useJsonScenes(world, PARKOUR_DATA_DIR, "test/scenes/bad_build_list_nul.json");
    ASSERT_FALSE(s) << "a build list naming \"level.json\\u0000.json\" was taken";
    EXPECT_THAT(s.error().message, HasSubstr("bad_build_list_nul.json: scenes[1], field \"file\": asset path "
                                             "\"test/scenes/level.json\\u0000.json\" holds a NUL character"));
}

TEST_F(SceneTest, UseJsonScenesLoadsByName) {
    Status s = useJsonScenes(world, PARKOUR_DATA_DIR, "test/scenes/build.json");
    ASSERT_TRUE(s) << s.error().message;
    // Success here only means that the load was accepted; the checks after the frame show that the
    // scene was really built.
    ASSERT_TRUE(world.scenes().loadScene("Level"));
    world.frame(0.02);  // a single-mode load completes at the end of the frame
    EXPECT_EQ(world.scenes().activeScene().name, "Level");
    EXPECT_NE(world.find("Canvas/Splash"), nullptr);
}

}  // namespace
}  // namespace scene_test
