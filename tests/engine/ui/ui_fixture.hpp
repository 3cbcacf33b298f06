/*
 * Builds one small button screen in a new World before each test and keeps raw pointers to its
 * pieces. SetUp works from the canvas down, because uiChild takes a parent that already exists,
 * and the pointers stay null until it has run. They refer to objects held in this world, so a test
 * that destroys one must not use its pointer afterwards.
 */
#pragma once
// A small menu screen most UI tests share:
//   Canvas (Canvas, RectTransform)
//     Panel (RectTransform, full stretch)
//       Play (RectTransform, Image, Button)

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::test {

struct MenuScreen : ::testing::Test {
    World world;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* play = nullptr;
    Button* button = nullptr;
    Image* playImage = nullptr;

    void SetUp() override {
        canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>();
        panel = uiChild("Panel", canvas);
        auto* panelRect = panel->getComponent<RectTransform>();
        panelRect->setAnchorMin({0, 0});
        panelRect->setAnchorMax({1, 1});
        panelRect->setSizeDelta({0, 0});
        play = uiChild("Play", panel);
        playImage = play->addComponent<Image>();
        button = play->addComponent<Button>();
        // Sharing an object does not link the two here; the button is told which graphic is its
        // target.
        button->targetGraphic = playImage;
    }

    GameObject* uiChild(const char* name, GameObject* parent) {
        GameObject* o = world.createObject(name, parent);
        o->addComponent<RectTransform>();
        return o;
    }
};

}  // namespace engine::test
