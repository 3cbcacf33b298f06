// The mouse is the finger and the keyboard the phone's keys: SDL events as a
// player makes them, on a small menu (no window needed).

#include "render/window_input.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_fixture.hpp"

namespace {

using engine::Key;

class WindowInputTest : public engine::test::MenuScreen {
protected:
    // The window is the device's default 1920×1080 screen; points equal pixels.
    const glm::vec2 screen{1920, 1080};
    render::WindowInput input{world};
    engine::InputState& keys() { return engine::InputState::of(world); }

    void send(SDL_Event e) { input.handle(e, screen, screen); }
    void mouse(Uint32 type, float x, float yUp) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(screen.y - yUp);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(screen.y - yUp);
        }
        send(e);
    }
    void tap(glm::vec2 p) {
        mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        mouse(SDL_MOUSEBUTTONUP, p.x, p.y);
    }
    void keyEvent(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.type = e.type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        send(e);
    }
    void typeText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        send(e);
    }
    glm::vec2 centreOf(engine::GameObject* o) {
        return o->getComponent<engine::RectTransform>()->screenRect(screen).center();
    }
};

TEST_F(WindowInputTest, TapsPressTheButtonUnderTheFinger) {
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    tap(centreOf(play));
    EXPECT_EQ(clicks, 1);
    tap({10, 10});  // the background: nothing there to tap
    EXPECT_EQ(clicks, 1);

    // An image drawn over the button takes the tap, as on the phone.
    engine::GameObject* cover = uiChild("Cover", panel);
    cover->addComponent<engine::Image>();
    tap(centreOf(play));
    EXPECT_EQ(clicks, 1);
    // ...unless it lets taps through, or a group above it does not block them.
    cover->getComponent<engine::Image>()->raycastTarget = false;
    tap(centreOf(play));
    EXPECT_EQ(clicks, 2);
    cover->getComponent<engine::Image>()->raycastTarget = true;
    cover->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    tap(centreOf(play));
    EXPECT_EQ(clicks, 3);

    // A refused press (a locked button) does nothing, and a press that moves away is no tap.
    button->interactable = false;
    tap(centreOf(play));
    EXPECT_EQ(clicks, 3);
    button->interactable = true;
    const glm::vec2 c = centreOf(play);
    mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    mouse(SDL_MOUSEBUTTONUP, c.x + 400, c.y);
    EXPECT_EQ(clicks, 3);
}

TEST_F(WindowInputTest, ADragOnTheLeftHalfHoldsTheFloatingJoystick) {
    auto* joystick = world.createObject("Joystick")->addComponent<engine::FloatingJoystick>();
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    mouse(SDL_MOUSEMOTION, 300 + render::WindowInput::kJoystickRadius, 300);
    EXPECT_TRUE(joystick->held());
    EXPECT_NEAR(joystick->direction().x, 1.0f, 1e-4);
    mouse(SDL_MOUSEBUTTONUP, 300 + render::WindowInput::kJoystickRadius, 300);
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(joystick->direction(), glm::vec2(0));

    mouse(SDL_MOUSEBUTTONDOWN, 1500, 300);  // the right half is for taps
    mouse(SDL_MOUSEMOTION, 1600, 300);
    EXPECT_FALSE(joystick->held());
    mouse(SDL_MOUSEBUTTONUP, 1600, 300);

    // A controller's left stick holds it too (pads report y down); centred, it lets go.
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;
    send(axis);
    EXPECT_NEAR(joystick->direction().y, 1.0f, 1e-4);
    axis.caxis.value = 1000;  // inside the dead zone
    send(axis);
    EXPECT_FALSE(joystick->held());
}

TEST_F(WindowInputTest, KeysFeedTheInputStateAndF8AsksForTheBackground) {
    keyEvent(SDLK_w, true);
    keyEvent(SDLK_RIGHT, true);
    EXPECT_GT(keys().moveAxis().x, 0.5f);
    EXPECT_GT(keys().moveAxis().y, 0.5f);
    keyEvent(SDLK_w, false);
    EXPECT_FALSE(keys().key(Key::Forward));
    keyEvent(SDLK_ESCAPE, true);
    EXPECT_TRUE(keys().key(Key::Escape));
    keyEvent(SDLK_SPACE, true);
    EXPECT_TRUE(keys().key(Key::Jump));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // keys held then never report their release
    send(lost);
    EXPECT_FALSE(keys().key(Key::Jump));
    EXPECT_FALSE(keys().key(Key::Right));

    EXPECT_FALSE(input.takeBackgroundToggle());
    keyEvent(SDLK_F8, true);
    keyEvent(SDLK_F8, true, true);  // held: one toggle
    EXPECT_TRUE(input.takeBackgroundToggle());
    EXPECT_FALSE(input.takeBackgroundToggle());

    // In the background the app takes nothing but F8: no taps, no keys.
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    keyEvent(SDLK_SPACE, true);
    input.setInBackground(true);
    EXPECT_FALSE(keys().key(Key::Jump)) << "a key held when the app left stays held";
    tap(centreOf(play));
    keyEvent(SDLK_w, true);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(keys().key(Key::Forward));
    keyEvent(SDLK_F8, true);
    EXPECT_TRUE(input.takeBackgroundToggle());
    input.setInBackground(false);
    tap(centreOf(play));
    EXPECT_EQ(clicks, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(input.quitRequested());
}

TEST_F(WindowInputTest, ATappedFieldTakesTheKeyboardUntilEnter) {
    engine::GameObject* nameObject = uiChild("Name", panel);
    nameObject->getComponent<engine::RectTransform>()->setAnchoredPosition({0, -300});
    nameObject->addComponent<engine::Image>();
    auto* field = nameObject->addComponent<engine::InputField>();
    field->characterLimit = 5;
    field->setTextWithoutNotify("Old");
    std::string ended;
    field->onEndEdit.addListener([&](std::string s) { ended = s; });

    tap(centreOf(nameObject));
    ASSERT_EQ(input.editingField(), field);
    typeText("Zoé");
    keyEvent(SDLK_BACKSPACE, true);  // takes the whole é, not half of it
    keyEvent(SDLK_d, true);          // typing does not move the player
    EXPECT_FALSE(keys().key(Key::Right));
    typeText("ey12");
    EXPECT_EQ(input.typed(), "Zoey12");
    keyEvent(SDLK_RETURN, true);
    EXPECT_EQ(input.editingField(), nullptr);
    EXPECT_EQ(field->text, "Zoey1");  // the field's own rules still apply
    EXPECT_EQ(ended, "Zoey1");

    // Focus and leave without typing: the old text stays.
    tap(centreOf(nameObject));
    tap({10, 10});
    EXPECT_EQ(field->text, "Zoey1");

    // A field destroyed while typed into is simply let go.
    tap(centreOf(nameObject));
    typeText("x");
    world.destroy(nameObject);
    world.frame(0.016);
    keyEvent(SDLK_RETURN, true);
    EXPECT_EQ(input.editingField(), nullptr);
}

}  // namespace
