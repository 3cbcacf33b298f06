// Toggles and sliders: the settings screen's sound switch and volume bar.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::test {
namespace {

// Drives toggles and sliders both as a player would, through press() and slideTo(), and as code
// does, through the setters. Listeners collect each reported value in a vector, so a test can
// check the values, their order and the absence of extra reports. The tests also check what
// follows a value, such as the toggle's check mark and the slider's fill, and that locked controls
// refuse player input.
struct Settings : ::testing::Test {
    World world;
    // This initialiser uses world, so world must stay declared above it: members are built in
    // declaration order.
    GameObject* root = world.createObject("Settings");
};

TEST_F(Settings, TogglePressFlipsShowsTheCheckMarkAndReports) {
    GameObject* o = world.createObject("Sound", root);
    Image* check = world.createObject("Check", o)->addComponent<Image>();
    auto* toggle = o->addComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> heard;
    toggle->onValueChanged.addListener([&](bool on) { heard.push_back(on); });

    ASSERT_TRUE(toggle->press().ok());
    // A new toggle starts on, so the first press turns it off and the second turns it on again,
    // which gives the reports false, true.
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->enabled());
    ASSERT_TRUE(toggle->press().ok());
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    // Loading the saved setting must not echo back as a change.
    toggle->setIsOnWithoutNotify(false);
    // The silent setter has already made the value false, so this call changes nothing and reports
    // nothing. The count stays at the 2 presses, yet the check mark has followed the silent
    // change.
    toggle->setIsOn(false);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(check->enabled());
}

TEST_F(Settings, LockedToggleRefusesAndKeepsItsState) {
    auto* toggle = world.createObject("Vibration", root)->addComponent<Toggle>();
    toggle->interactable = false;
    Status s = toggle->press();
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().message.find("Toggle 'Settings/Vibration' cannot be pressed"), std::string::npos)
        << s.error().message;
    // On is the starting state, so a refused press that still flipped the toggle would show up
    // here.
    EXPECT_TRUE(toggle->isOn);
}

TEST_F(Settings, SliderKeepsItsValueInRangeAndWhole) {
    auto* slider = world.createObject("Volume", root)->addComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });
    slider->minValue = 0;
    slider->maxValue = 10;

    // 12 is above the maximum of 10, so it is stored and reported as 10.
    slider->setValue(12.0f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->setValue(99.0f);  // still 10: no change, no report
    slider->wholeNumbers = true;
    // With whole numbers on, 3.6 rounds to 4. It is not cut down to 3.
    slider->setValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(heard, (std::vector<float>{10.0f, 4.0f}));

    // Narrowing the range moves the value into it.
    slider->maxValue = 2;
    // No setValue call comes between the new maximum and this read, so the old value of 4 must
    // come back as 2 by itself.
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
}

TEST_F(Settings, SliderFillFollowsTheValue) {
    GameObject* o = world.createObject("Music", root);
    auto* fill = world.createObject("Fill", o)->addComponent<RectTransform>();
    auto* slider = o->addComponent<Slider>();
    slider->fillRect = fill;
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);
    // The range is left at its defaults, where 0.25 is a quarter of the way: the fill's right
    // anchor moves to 0.25 while its left anchor stays at 0.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
}

TEST_F(Settings, PlayerDragIsGatedLikeATap) {
    auto* slider = world.createObject("Music", root)->addComponent<Slider>();
    root->addComponent<CanvasGroup>()->blocksRaycasts = false;
    // The group sits on the parent, not on the slider, so slideTo() has to look up the hierarchy
    // before it accepts a drag. The value then stays at its starting 0.
    EXPECT_FALSE(slider->slideTo(0.5f).ok());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

}  // namespace
}  // namespace engine::test
