// A menu authored as a scene file: the UI types read from JSON, wired by
// references and event lists, and working once the scene is up.

#include <string>

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_dump.hpp"

namespace engine::test {
namespace {

// Several values are chosen to exercise a rule: fillAmount 3 lies beyond a full image, Volume
// gives its value 7 ahead of the maxValue 10 that allows it, and Name limits its text to six
// characters. References and event targets are full paths from the root object, and Name points at
// children that come later in the text, so a path cannot be resolved at the moment it is read.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "objects": [{
    "name": "Canvas",
    "components": [{"type": "Canvas", "matchWidthOrHeight": 1}, {"type": "RectTransform"}],
    "children": [
      {"name": "Loading", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 40], "pivot": [0.5, 0]},
        {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 3, "color": [1, 1, 1, 0.5]}]},
      {"name": "Name", "components": [
        {"type": "RectTransform"},
        {"type": "InputField", "text": "dan", "contentType": "Name", "characterLimit": 6,
         "textComponent": "Canvas/Name/Text", "placeholder": "Canvas/Name/Hint"}],
       "children": [
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "<i>Your name</i>"}]}]},
      {"name": "Sound", "components": [
        {"type": "RectTransform"}, {"type": "Toggle", "isOn": true, "graphic": "Canvas/Sound/Check"}],
       "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform"}, {"type": "Slider", "value": 7, "maxValue": 10, "wholeNumbers": true}]},
      {"name": "Mute", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "Canvas/Sound", "component": "Toggle", "method": "SetIsOn", "arg": false},
          {"target": "Canvas/Volume", "component": "Slider", "method": "SetValue", "arg": 0}]}]}
    ]
  }]
})";

// Brings kMenu up through the scene pipeline in three steps: read the JSON into a document, build
// its objects in the active scene, then activate what was built. The UI types are registered first
// because the reader looks up names such as "Slider" in the world's type registry.
struct MenuScene : ::testing::Test {
    World world;

    void SetUp() override {
        registerUiTypes(world.types());
        auto doc = readSceneJson(world.types(), "menu.json", nlohmann::json::parse(kMenu));
        // A fatal failure here also keeps the test body from running, so a menu that cannot be
        // read is reported once with the reader's message.
        ASSERT_TRUE(doc.ok()) << doc.error().message;
        world.activateBuilt(buildScene(world, *doc.value(), world.scenes().activeScene().id));
    }

    // Gives null both when no object has this path and when the object lacks a T, so a null result
    // alone does not tell which.
    template <class T>
    T* at(const char* path) {
        GameObject* o = world.find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

TEST_F(MenuScene, AuthoredValuesAreKeptWithinTheirRules) {
    auto* loading = at<Image>("Canvas/Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->type, Image::Type::Filled);
    // The authored 3 is accepted by the reader and comes out as 1, a full image.
    EXPECT_FLOAT_EQ(loading->fillAmount(), 1.0f);
    // The value came before its range in the file.
    EXPECT_FLOAT_EQ(at<Slider>("Canvas/Volume")->value(), 7.0f);
    // Authored text shows as soon as the field is up.
    EXPECT_EQ(at<Text>("Canvas/Name/Text")->text, "dan");
    // The field starts with "dan", so its placeholder is switched off; the object stays and just
    // its Text is disabled.
    EXPECT_FALSE(at<Text>("Canvas/Name/Hint")->enabled());
}

// Both controls start in the opposite state, the toggle on and the slider at 7, so the expected
// values can come only from the two authored onClick entries, with their arguments false and 0.
TEST_F(MenuScene, TheMuteButtonDrivesTheOtherControls) {
    ASSERT_TRUE(at<Button>("Canvas/Mute")->press().ok());
    EXPECT_FALSE(at<Toggle>("Canvas/Sound")->isOn);
    // Check is the toggle's graphic, and nothing in onClick names it; it goes dark because SetIsOn
    // also updates the graphic.
    EXPECT_FALSE(at<Image>("Canvas/Sound/Check")->enabled());
    EXPECT_FLOAT_EQ(at<Slider>("Canvas/Volume")->value(), 0.0f);
}

TEST_F(MenuScene, DumpShowsTheScreenAsThePlayerSeesIt) {
    // The typed text replaces "dan" rather than following it. Six characters of "officer dan"
    // leave "office", and the Name content type capitalises it to "Office"; appending would have
    // given "Danoff".
    ASSERT_TRUE(at<InputField>("Canvas/Name")->typeText("officer dan").ok());
    ojson expected = ojson::parse(R"([
        {"path": "Canvas"},
        {"path": "Canvas/Loading", "sprite": null, "fill": 1.0, "alpha": 0.5},
        {"path": "Canvas/Name", "interactable": true},
        {"path": "Canvas/Name/Text", "text": "Office", "alpha": 1.0},
        {"path": "Canvas/Name/Hint"},
        {"path": "Canvas/Sound", "interactable": true, "isOn": true},
        {"path": "Canvas/Sound/Check", "sprite": null, "alpha": 1.0},
        {"path": "Canvas/Volume", "interactable": true, "value": 7.0},
        {"path": "Canvas/Mute", "sprite": null, "alpha": 1.0, "interactable": true}
    ])");
    // A component adds its keys to a row only while it shows something: Hint has just a path
    // because its Text is disabled, and Volume has no alpha because it has no graphic of its own.
    // A mismatch prints the whole dump, indented, for comparison.
    EXPECT_EQ(dumpUi(world), expected) << dumpUi(world).dump(2);
}

// "Round" is valid JSON but no known image type, so the failure comes from the reader and not from
// the parser. The file, object and field are searched for separately, which leaves the wording of
// the message free to change.
TEST(UiSceneErrors, BadUiFieldNamesTheObjectComponentAndField) {
    World world;
    registerUiTypes(world.types());
    auto bad = nlohmann::json::parse(R"({"name": "Menu", "objects": [{"name": "Bar", "components": [
        {"type": "Image", "imageType": "Round"}]}]})");
    auto doc = readSceneJson(world.types(), "menu.json", bad);
    ASSERT_FALSE(doc.ok());
    const std::string& m = doc.error().message;
    EXPECT_NE(m.find("menu.json"), std::string::npos) << m;
    EXPECT_NE(m.find("Bar"), std::string::npos) << m;
    EXPECT_NE(m.find("imageType"), std::string::npos) << m;
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// One object "Canvas/Thing" with `component`, read as a scene file.
Status readOne(const std::string& name, const std::string& component) {
    World world;
    registerUiTypes(world.types());
    // The name goes through dump() so that a NUL or a tab is escaped and the text still parses;
    // the refusal is then the scene reader's own. The component is pasted in as it stands and must
    // already be valid JSON, since parse throws otherwise.
    const std::string text = R"({"name": "S", "objects": [{"name": "Canvas", "children": [{"name": )" +
                             nlohmann::json(name).dump() + R"(, "components": [)" + component + "]}]}]}";
    // The scene is read but not built, so a success means just that the reader accepted the
    // values.
    auto doc = readSceneJson(world.types(), "s.json", nlohmann::json::parse(text));
    if (!doc) return doc.error();
    return Status::success();
}

TEST(SceneValues, OutOfRangeNumbersAndBadNamesAreRefusedNamingObjectAndField) {
    struct Case {
        // A std::string, not a C string, because one name holds a NUL: built with length 6 it
        // keeps the "ing" after it, where a plain literal would end at "Th".
        std::string name, component;
        // Matched as a substring, so a case may give as little of the message as it needs.
        const char* message;  // empty: accepted
    };
    // The first case spells out a whole message, with file, object path, component, field, range
    // and value; later ones check the part that differs. Accepted cases sit beside refused ones to
    // mark the border: 12.0 passes as a whole number for characterLimit, and "color[1]" shows that
    // list elements are counted from 0.
    const Case cases[] = {
        {"Thing", R"({"type": "CanvasGroup", "alpha": -2147483648})",
         R"(s.json: object "Canvas/Thing", component "CanvasGroup", field "alpha": must be between 0 and 1, got -2147483648)"},
        {"Thing", R"({"type": "CanvasGroup", "alpha": 1.0})", ""},
        {"Thing", R"({"type": "InputField", "characterLimit": -1})",
         R"(field "characterLimit": must be between 0 and 1048576, got -1)"},
        {"Thing", R"({"type": "InputField", "characterLimit": 12.0})", ""},
        {"Thing", R"({"type": "Image", "color": [1, 1e15, 1]})", R"(field "color[1]": must be between 0 and 1, got 1e+15)"},
        {"Thing", R"({"type": "Text", "color": [0.2, 0.2, 0.2, 0.5], "fontSize": 48})", ""},
        {"Thing", R"({"type": "Text", "fontSize": 100000})", R"(field "fontSize": must be between 0 and 1000)"},
        {"Thing", R"({"type": "Canvas", "matchWidthOrHeight": 2})", R"(field "matchWidthOrHeight")"},
        {"Thing", R"({"type": "Image", "fillAmount": 3})", ""},  // clamped when set, as the game expects
        {"Thing", R"({"type": "CanvasGroup", "alpha": "x"})", R"(field "alpha": expected a number)"},
        {std::string("Th\0ing", 6), R"({"type": "Image"})", R"(field "name": a name cannot contain control characters)"},
        {"Tab\there", R"({"type": "Image"})", "control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Status s = readOne(c.name, c.component);
        // An accepted case ends here, because there is no error message to search.
        if (!*c.message) {
            EXPECT_TRUE(s) << s.error().message;
            continue;
        }
        // Fatal, because error() is read next and a success has none. It ends the test, so the
        // cases after it are not run.
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().message.find(c.message), std::string::npos) << s.error().message;
    }
}

}  // namespace
}  // namespace engine::test
