// The mouse is the finger and the keyboard the phone's keys: SDL events as a
// player makes them, on a small menu (no window needed).

#include "render/window_input.hpp"

#include <cmath>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/platform/device.hpp"
#include "engine/render_model/orbit_input.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "render/overlay_layout.hpp"
#include "render/screen_keyboard.hpp"

namespace {

using engine::Key;

// An interstitial over the game, as the window's input sees it: up or gone, and what it was told.
class AdOverTheGame : public render::OverlaySource {
public:
    bool up = false;
    int closed = 0, clicked = 0;
    render::OverlayState overlays() override {
        render::OverlayState s;
        if (up) s.fullscreen = render::FullscreenAdShown{"mediation", "interstitial", "Intr_lvl_fail", "TestNet", 10, 0};
        return s;
    }
    engine::Status closeAd() override {
        ++closed;
        up = false;
        return {};
    }
    engine::Status clickAd() override {
        ++clicked;
        return {};
    }
    engine::Status typeDialog(const std::string&) override { return {}; }
    engine::Status pressDialog(const std::string&) override { return {}; }
    engine::Status backDialog() override { return {}; }
};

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

    mouse(SDL_MOUSEBUTTONDOWN, 1500, 300);  // the right half is the camera's
    mouse(SDL_MOUSEMOTION, 1600, 300);
    EXPECT_FALSE(joystick->held());
    mouse(SDL_MOUSEBUTTONUP, 1600, 300);
    (void)engine::OrbitInput::of(world).takeTurn();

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

TEST_F(WindowInputTest, AFingerLiftedWhileAnAdIsUpLetsGoOfTheGameButTapsNothingUnderIt) {
    AdOverTheGame ad;
    input.setOverlays(&ad);
    auto* joystick = world.createObject("Joystick")->addComponent<engine::FloatingJoystick>();
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    mouse(SDL_MOUSEMOTION, 300 + render::WindowInput::kJoystickRadius, 300);
    ASSERT_TRUE(joystick->held());
    ad.up = true;  // the ad comes up under the thumb and the thumb stays down through it...
    EXPECT_TRUE(joystick->held());
    mouse(SDL_MOUSEBUTTONUP, 300 + render::WindowInput::kJoystickRadius, 300);  // ...then lifts
    ad.up = false;
    EXPECT_FALSE(joystick->held()) << "the player would run on with no finger down";
    EXPECT_EQ(joystick->direction(), glm::vec2(0));

    // A press on a button, lifted over it while the ad is up: no tap reaches the game.
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    const glm::vec2 c = centreOf(play);
    mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    ad.up = true;
    mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
    ad.up = false;
    EXPECT_EQ(clicks, 0);
    tap(c);  // and the game takes the next one as ever
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, TheRightHalfAndTheRightStickTurnTheCamera) {
    auto& orbit = engine::OrbitInput::of(world);
    auto* joystick = world.createObject("Joystick")->addComponent<engine::FloatingJoystick>();
    // A drag right and up turns right and looks up: 180° across the short side, from where it started.
    mouse(SDL_MOUSEBUTTONDOWN, 1200, 500);
    mouse(SDL_MOUSEMOTION, 1200 + 108, 500);
    mouse(SDL_MOUSEMOTION, 1200 + 216, 500 + 54);
    world.frame(0.016);
    glm::vec2 turn = orbit.takeTurn();
    EXPECT_NEAR(turn.x, 36.0f, 1e-3);
    EXPECT_NEAR(turn.y, -9.0f, 1e-3);
    mouse(SDL_MOUSEBUTTONUP, 1200 + 216, 500 + 54);
    EXPECT_FALSE(joystick->held());

    // A tap there is still a tap, and a drag from a button turns nothing.
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    const glm::vec2 c = centreOf(play);
    mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    mouse(SDL_MOUSEMOTION, c.x + 300, c.y);
    mouse(SDL_MOUSEBUTTONUP, c.x + 300, c.y);
    tap({1500, 900});
    world.frame(0.016);
    EXPECT_EQ(orbit.takeTurn(), glm::vec2(0));
    EXPECT_EQ(clicks, 0);

    // The right stick holds a rate (pads report y down: pushed down, the camera rises);
    // losing focus lets go of it with the rest.
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    axis.caxis.value = 32767;
    send(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    axis.caxis.value = -16384;
    send(axis);
    EXPECT_NEAR(orbit.stick().x, 1.0f, 1e-4);
    EXPECT_NEAR(orbit.stick().y, -0.5f, 1e-3);
    EXPECT_FALSE(joystick->held());
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(lost);
    EXPECT_EQ(orbit.stick(), glm::vec2(0));
}

TEST_F(WindowInputTest, AnAdThatComesUpOverAPressOnTheGameCancelsIt) {
    AdOverTheGame ad;
    input.setOverlays(&ad);
    auto* joystick = world.createObject("Joystick")->addComponent<engine::FloatingJoystick>();
    auto& orbit = engine::OrbitInput::of(world);
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    const glm::vec2 c = centreOf(play);
    struct Press {
        const char* what;
        glm::vec2 down, held, lifted;  // the finger goes down, has moved as the ad comes, lifts
    };
    const Press presses[] = {
        {"thumb on the stick", {300, 300}, {420, 300}, {480, 360}},
        {"camera drag", {1500, 300}, {1600, 300}, {1700, 400}},
        {"finger on a button", c, c, c},
    };
    // Lifted while the ad is up, or only after it has gone: either way the press was cancelled as it came.
    for (bool liftUnderAd : {true, false}) {
        for (const Press& p : presses) {
            SCOPED_TRACE(std::string(p.what) + (liftUnderAd ? ", lifted under the ad" : ", lifted after it"));
            mouse(SDL_MOUSEBUTTONDOWN, p.down.x, p.down.y);
            mouse(SDL_MOUSEMOTION, p.held.x, p.held.y);
            world.frame(0.016);
            (void)orbit.takeTurn();
            ad.up = true;
            input.beforeEvents();  // the next frame: the thumb is still, no event comes
            EXPECT_FALSE(joystick->held());
            mouse(SDL_MOUSEMOTION, p.lifted.x, p.lifted.y);
            if (!liftUnderAd) ad.up = false;
            mouse(SDL_MOUSEBUTTONUP, p.lifted.x, p.lifted.y);
            ad.up = false;
            input.beforeEvents();
            mouse(SDL_MOUSEMOTION, p.lifted.x + 50, p.lifted.y);
            world.frame(0.016);
            EXPECT_FALSE(joystick->held());
            EXPECT_EQ(orbit.takeTurn(), glm::vec2(0));
            EXPECT_EQ(clicks, 0) << "a cancelled press is no tap";
            EXPECT_EQ(ad.clicked + ad.closed, 0) << "the ad never had the press";
        }
    }
    // Once it has gone the game takes a new press again.
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    mouse(SDL_MOUSEMOTION, 420, 300);
    EXPECT_TRUE(joystick->held());
    mouse(SDL_MOUSEBUTTONUP, 420, 300);
    tap(c);
    EXPECT_EQ(clicks, 1);

    // Sent to the background mid-press and lifted after coming back: no tap either.
    mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    input.setInBackground(true);
    input.setInBackground(false);
    mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, APressOnTheAdEndsOnTheAdNotOnTheButtonUnderIt) {
    AdOverTheGame ad;
    input.setOverlays(&ad);
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    // The game's button fills the screen, so it lies under the ad's close button.
    auto* rect = play->getComponent<engine::RectTransform>();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    const glm::vec2 close = render::layoutFullscreen(screen).close.center();

    ad.up = true;
    tap(close);
    EXPECT_EQ(ad.closed, 1);
    EXPECT_FALSE(ad.up);
    EXPECT_EQ(clicks, 0);

    // A press on the ad whose ad goes before the finger lifts ends there too, answering nothing.
    ad.up = true;
    mouse(SDL_MOUSEBUTTONDOWN, close.x, close.y);
    ad.up = false;
    input.beforeEvents();
    mouse(SDL_MOUSEBUTTONUP, close.x, close.y);
    EXPECT_EQ(ad.closed, 1);
    EXPECT_EQ(clicks, 0);

    // A release with no press the window saw (it went down in another window) taps nothing.
    tap(close);
    EXPECT_EQ(clicks, 1);
    mouse(SDL_MOUSEBUTTONUP, close.x, close.y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, VibrationRumblesNothingWithoutAController) {
    EXPECT_EQ(world.device().haptics(), &input);
    std::vector<double> lines;
    world.journal().setSink([&](const engine::ojson& l) {
        if (l["kind"] == "haptics") lines.push_back(l["seconds"].get<double>());
    });
    world.device().vibrate(0.3);
    world.device().vibrate(60);  // cut to the longest a phone buzzes for
    for (double bad : {0.0, -1.0, std::nan("")}) world.device().vibrate(bad);
    EXPECT_EQ(lines, (std::vector<double>{0.3, engine::Device::kMaxVibration}));
    {
        render::WindowInput second{world};
        EXPECT_EQ(world.device().haptics(), &second);
    }
    EXPECT_EQ(world.device().haptics(), nullptr);  // the motor goes with its window
}

TEST(ScreenKeyboard, KeysStayOnTheTargetApartAndBelowTheField) {
    for (glm::vec2 target : {glm::vec2(540, 960), glm::vec2(1920, 1080), glm::vec2(2400, 400), glm::vec2(40, 30)}) {
        SCOPED_TRACE(testing::Message() << target.x << "x" << target.y);
        const render::KeyboardLayout l = render::layoutKeyboard(target);
        EXPECT_LE(l.panel.height, target.y * render::kKeyboardMaxShare + 1);
        EXPECT_EQ(l.keys.size(), 10u + 26u + 4u);
        for (std::size_t i = 0; i < l.keys.size(); ++i) {
            const engine::UiRect& a = l.keys[i].box;
            EXPECT_GT(a.width, 0);
            EXPECT_TRUE(l.panel.contains(a.min()) && l.panel.contains(a.max()));
            EXPECT_LE(a.max().x, target.x);
            // Each key's centre finds that key, and no two keys overlap.
            EXPECT_EQ(render::keyAt(l, a.center()), &l.keys[i]);
            for (std::size_t j = i + 1; j < l.keys.size(); ++j) {
                const engine::UiRect& b = l.keys[j].box;
                EXPECT_FALSE(a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y) << i << " " << j;
            }
        }
        EXPECT_EQ(render::keyAt(l, {0.5f, 0.5f}), nullptr);  // the margin is no key
        EXPECT_EQ(render::keyAt(l, {target.x / 2, l.panel.max().y + 1}), nullptr);
    }
}

TEST_F(WindowInputTest, TheOnScreenKeyboardTypesAsTheKeysDo) {
    engine::GameObject* nameObject = uiChild("Name", panel);
    nameObject->getComponent<engine::RectTransform>()->setAnchoredPosition({0, 300});
    nameObject->addComponent<engine::Image>();
    auto* field = nameObject->addComponent<engine::InputField>();
    std::string ended;
    field->onEndEdit.addListener([&](std::string s) { ended = s; });
    const render::KeyboardLayout l = render::layoutKeyboard(screen);
    auto key = [&](render::ScreenKey::Kind kind, char c = 0) {
        for (const auto& k : l.keys)
            if (k.kind == kind && k.character == c) return k.box.center();
        ADD_FAILURE() << "no such key";
        return glm::vec2(0);
    };
    using Kind = render::ScreenKey::Kind;
    auto* joystick = world.createObject("Joystick")->addComponent<engine::FloatingJoystick>();

    tap(key(Kind::Character, 'q'));  // no field typed into: no keyboard, the tap is the game's
    EXPECT_EQ(input.editingField(), nullptr);
    tap(centreOf(nameObject));
    ASSERT_EQ(input.editingField(), field);
    tap(key(Kind::Shift));
    EXPECT_TRUE(input.shifted());
    tap(key(Kind::Character, 'z'));
    EXPECT_FALSE(input.shifted());  // one capital
    typeText("o");                  // the physical keys still type
    tap(key(Kind::Character, 'e'));
    tap(key(Kind::Character, 'x'));
    keyEvent(SDLK_BACKSPACE, true);
    tap(key(Kind::Character, 'y'));
    tap(key(Kind::Space));
    tap(key(Kind::Character, '7'));
    tap(key(Kind::Backspace));
    EXPECT_EQ(input.typed(), "Zoey ");
    // A press that slides off its key, a tap between keys or a drag across the
    // keyboard types nothing, keeps the field and holds no stick.
    mouse(SDL_MOUSEBUTTONDOWN, key(Kind::Character, 'a').x, key(Kind::Character, 'a').y);
    mouse(SDL_MOUSEMOTION, key(Kind::Character, 'a').x + 200, key(Kind::Character, 'a').y);
    EXPECT_FALSE(joystick->held());
    mouse(SDL_MOUSEBUTTONUP, key(Kind::Character, 'a').x + 200, key(Kind::Character, 'a').y);
    tap({1, 1});
    EXPECT_EQ(input.editingField(), field);
    EXPECT_EQ(input.typed(), "Zoey ");
    tap(key(Kind::Enter));
    EXPECT_EQ(input.editingField(), nullptr);
    EXPECT_EQ(field->text, "Zoey ");
    EXPECT_EQ(ended, "Zoey ");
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
    nameObject->getComponent<engine::RectTransform>()->setAnchoredPosition({0, 300});  // above the on-screen keyboard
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
    tap({10, 1000});  // above the keyboard: leaves the field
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
