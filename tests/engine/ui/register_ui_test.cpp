// The UI as scene files, event lists and QA scripts reach it: by registered
// type and method names.

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/type_registry.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/ui/slider.hpp"
#include "ui_fixture.hpp"

namespace engine::test {
namespace {

// Reaches UI components by registered names instead of C++ calls: methods through invoke() with
// JSON arguments, fields through readFields(). The fixture builds the MenuScreen scene and then
// registers the UI types in that world's registry. The tests check that a call by name meets the
// same refusals as a direct one, that bad arguments are reported, and that fields read back under
// the expected keys.
struct Registered : MenuScreen {
    void SetUp() override {
        // This override hides the base SetUp(), so it has to be called by hand to get the button
        // and panel the tests use.
        MenuScreen::SetUp();
        registerUiTypes(world.types());
    }
};

TEST_F(Registered, ScriptedPressGoesThroughTheSameGate) {
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    ASSERT_TRUE(world.types().invoke(*button, "Press", nlohmann::json::array()).ok());
    panel->setActive(false);
    Status s = world.types().invoke(*button, "Press", nlohmann::json::array());
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().message.find("parent 'Canvas/Panel' is inactive"), std::string::npos) << s.error().message;
    // Only the first press counted. The refused one returned an error and ran no listener.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Registered, EventListsCanFadeAndLockAGroup) {
    auto* group = panel->addComponent<CanvasGroup>();
    ASSERT_TRUE(world.types().invoke(*group, "SetAlpha", nlohmann::json::array({0.25})).ok());
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    ASSERT_TRUE(world.types().invoke(*group, "SetInteractable", nlohmann::json::array({false})).ok());
    // The flag set by name is the one the button's gate reads, so locking the panel's group locks
    // the button below it.
    EXPECT_FALSE(button->canPress());
    // A wrong argument is an error, never a crash or a silent change.
    EXPECT_FALSE(world.types().invoke(*group, "SetAlpha", nlohmann::json::array({"half"})).ok());
    // An empty list is refused too: a missing argument is not filled in with a default.
    EXPECT_FALSE(world.types().invoke(*group, "SetBlocksRaycasts", nlohmann::json::array()).ok());
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

TEST_F(Registered, FieldsReadBackUnderTheirFileNames) {
    playImage->type = Image::Type::Filled;
    playImage->setFillAmount(0.5f);
    ojson fields = world.types().readFields(*playImage);
    EXPECT_EQ(fields["type"], "Image");
    // The key "type" already holds the component's type name, so the image's own type field is
    // read back as "imageType", with the enum value as a word.
    EXPECT_EQ(fields["imageType"], "Filled");
    EXPECT_EQ(fields["fillAmount"], 0.5);
    ojson rect = world.types().readFields(*play->getComponent<RectTransform>());
    EXPECT_EQ(rect["anchoredPosition"], ojson::parse("[0.0, 0.0]"));
}

}  // namespace
}  // namespace engine::test
