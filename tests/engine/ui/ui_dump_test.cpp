// The UI dump QA scripts read: what is on screen, in scene order, with the
// alpha the player actually sees.

#include <memory>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_dump.hpp"

namespace engine::test {
namespace {

// Builds a small scene of nested groups and compares dumpUi() with the JSON list expected from it.
// The scene mixes what must be listed with what must be left out: an inactive branch, objects
// without UI components and a disabled group. The tests then change activation, group flags or
// enabled states and dump again, so the result must follow the scene as it is at each call.
struct Hud : ::testing::Test {
    World world;

    // The RectTransform is what sets these objects apart from "Light" and "Level", which are made
    // directly through the world and are not listed.
    GameObject* ui(const char* name, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        o->addComponent<RectTransform>();
        return o;
    }

    void SetUp() override {
        GameObject* canvas = ui("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<CanvasGroup>()->alpha = 0.5f;

        GameObject* hud = ui("HUD", canvas);
        hud->addComponent<CanvasGroup>()->alpha = 0.5f;
        ui("Score", hud)->addComponent<Text>()->text = "<b>1200</b>";
        auto* bar = ui("Bar", hud)->addComponent<Image>();
        bar->type = Image::Type::Filled;
        bar->setFillAmount(0.25f);
        // The color's own alpha counts as well: 0.5 from the canvas, 0.5 from the HUD and 0.8 here
        // give the 0.2 in the dump.
        bar->color.a = 0.8f;
        bar->sprite = std::make_shared<Sprite>(Sprite{"sprites/bar.png", "bar", 256, 32});

        GameObject* hidden = ui("Hidden", canvas);
        ui("Secret", hidden)->addComponent<Text>()->text = "never listed";
        // Only the parent is switched off, yet its child "Secret" has to disappear from the list
        // with it.
        hidden->setActive(false);

        GameObject* menu = ui("Menu", canvas);
        // Menu carries two groups. This first one locks the Play button, and it is also the one
        // getComponent() returns when a later test unlocks the menu.
        menu->addComponent<CanvasGroup>()->interactable = false;
        auto* faded = menu->addComponent<CanvasGroup>();  // disabled: neither fades nor locks
        faded->alpha = 0.0f;
        faded->setEnabled(false);
        GameObject* play = ui("Play", menu);
        play->addComponent<Image>();
        play->addComponent<Button>();
        world.createObject("Light", menu);  // no UI component: not listed

        world.createObject("Level");  // a 3D root: not listed
        ui("Overlay")->addComponent<Text>()->text = "<color=#f00>PAUSED</color>";
    }
};

TEST_F(Hud, ListsVisibleUiDepthFirstWithSeenAlpha) {
    // Objects without a picture or text show only their path, without an alpha. An image with no
    // sprite is listed as null, and "interactable" appears only for the button. Overlay is outside
    // the canvas, so no group fades it and its alpha is 1.
    ojson expected = ojson::parse(R"([
        {"path": "Canvas"},
        {"path": "Canvas/HUD"},
        {"path": "Canvas/HUD/Score", "text": "1200", "alpha": 0.25},
        {"path": "Canvas/HUD/Bar", "sprite": "bar", "fill": 0.25, "alpha": 0.2},
        {"path": "Canvas/Menu"},
        {"path": "Canvas/Menu/Play", "sprite": null, "alpha": 0.5, "interactable": false},
        {"path": "Overlay", "text": "PAUSED", "alpha": 1.0}
    ])");
    EXPECT_EQ(dumpUi(world), expected) << dumpUi(world).dump(2);
}

TEST_F(Hud, FollowsActivationAndGroupChanges) {
    world.find("Canvas/Hidden")->setActive(true);
    world.find("Canvas/HUD")->setActive(false);
    world.find("Canvas/Menu")->getComponent<CanvasGroup>()->interactable = true;

    ojson dump = dumpUi(world);
    // The six are Canvas, Hidden, Secret, Menu, Play and Overlay. ASSERT stops the test on any
    // other size, because the checks below use fixed positions.
    ASSERT_EQ(dump.size(), 6u) << dump.dump(2);
    EXPECT_EQ(dump[1]["path"], "Canvas/Hidden");
    EXPECT_EQ(dump[2]["text"], "never listed");
    EXPECT_EQ(dump[4]["path"], "Canvas/Menu/Play");
    EXPECT_EQ(dump[4]["interactable"], true);
}

TEST_F(Hud, DisabledGraphicsShowNoPictureOrText) {
    // The toggle's check mark and an input's placeholder hide by disabling.
    world.find("Canvas/HUD/Bar")->getComponent<Image>()->setEnabled(false);
    world.find("Overlay")->getComponent<Text>()->setEnabled(false);
    ojson dump = dumpUi(world);
    // The object keeps its place at index 3 but loses sprite, fill and alpha: disabling a
    // component hides its content, while deactivating the object removes the whole entry.
    EXPECT_EQ(dump[3], ojson::parse(R"({"path": "Canvas/HUD/Bar"})"));
    EXPECT_EQ(dump.back(), ojson::parse(R"({"path": "Overlay"})"));
}

}  // namespace
}  // namespace engine::test
