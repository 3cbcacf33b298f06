#pragma once
// Turns SDL events into what a player does on the phone: the mouse is the
// finger (a tap presses the button under it through Button::press, as the
// QA runner's click does; a tap on a text field starts typing into it; a
// drag that starts on the left half of the screen off any control holds the
// scene's FloatingJoystick), the keyboard and a game controller's buttons
// feed the world's InputState (Esc is Key::Escape, back), its left stick the
// joystick; a drag that starts on the right half off any control, and the
// controller's right stick, turn the follow camera (OrbitInput); F8 sends
// the app to the background and back. While a field is typed into, the
// on-screen keyboard at the bottom types into it as the physical keys do.
// While a full-screen ad or a dialog is up, OverlayInput takes the finger
// and the keys. A press ends where it went down: its moves and its release
// go to the game or to the overlay it began on. One that comes up over a
// press on the game cancels that press, as a phone cancels the game's touches
// when an ad's activity or a dialog takes over: the stick lets go, a drag
// turns the camera no further, a button under the finger is not pressed, and
// the player presses again once it has gone. It is also the device's
// vibration motor: a vibration rumbles every open controller.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include <SDL2/SDL_events.h>
#include <glm/glm.hpp>

#include "engine/core/handle.hpp"
#include "engine/character/input_state.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/ui/input_field.hpp"
#include "render/overlay_input.hpp"

struct _SDL_GameController;

namespace engine {
class World;
}

namespace render {

class WindowInput final : public engine::Haptics {
public:
    explicit WindowInput(engine::World& world);
    ~WindowInput() override;
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // `windowSize` is in the event's coordinates (points, y down);
    // `drawableSize` in pixels, the size the UI is laid out for.
    void handle(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 drawableSize);

    // The ads and dialogs over the game; while one holds the screen it takes the input.
    void setOverlays(OverlaySource* source) { overlay_.setSource(source); }
    // Before the frame's events: an overlay that came up over a press on the game cancels it.
    void beforeEvents();
    // While the app is in the background (F8) nothing reaches it but F8 and closing the window.
    void setInBackground(bool away);

    bool quitRequested() const { return quit_; }
    // Whether F8 was pressed since the last call.
    bool takeBackgroundToggle() { return std::exchange(backgroundToggle_, false); }
    // F11 since the last call: the window goes to the whole screen or back.
    bool takeFullscreenToggle() { return std::exchange(fullscreenToggle_, false); }

    // The field being typed into and what has been typed so far.
    engine::InputField* editingField() const { return editing_.get(); }
    const std::string& typed() const { return typed_; }
    // Ends typing: the field takes the text (when anything was typed).
    void commitEditing();
    // The on-screen keyboard's shift is down: its next letter is a capital.
    bool shifted() const { return shifted_; }

    // Rumbles the open controllers; none open: nothing happens.
    void vibrate(double seconds) override;

    static constexpr float kJoystickRadius = 120.0f;  // pixels of drag for a full stick on a joystick with no ring
    static constexpr float kTapSlop = 24.0f;          // pixels a tap may move
    static constexpr float kOrbitPerScreen = 180.0f;  // degrees a drag across the screen's short side turns the camera

private:
    void pointerDown(glm::vec2 p, glm::vec2 screen);
    void pointerMove(glm::vec2 p);
    void pointerUp(glm::vec2 p, glm::vec2 screen);
    void key(const SDL_KeyboardEvent& k);
    void controllerButton(int button, bool down);
    // Typing into the edited field, from the physical keys and the on-screen ones alike.
    void typeIntoField(const char* text);
    void eraseInField();
    // A tap on the on-screen keyboard's key at `p`.
    void pressScreenKey(glm::vec2 p, glm::vec2 screen);
    // The stick from a drag or a controller: held, or released at zero.
    void setStick(glm::vec2 stick);
    void releaseAll();
    // The press on the game ends with no tap: the stick lets go; its release will do nothing.
    void cancelPress();
    // A press on the game under an overlay that holds the screen now is cancelled; true if it was.
    bool cancelledByOverlay();

    engine::World& world_;
    OverlayInput overlay_;
    glm::vec2 padStick_{0, 0}, padOrbit_{0, 0};
    bool quit_ = false, backgroundToggle_ = false, inBackground_ = false, fullscreenToggle_ = false;

    // Where the finger's press went: its moves and its release go there too.
    // Cancelled: the game's press was taken away (an overlay, the background); its release does nothing.
    enum class Press { None, Game, Overlay, Cancelled };
    Press press_ = Press::None;
    bool dragging_ = false, orbiting_ = false, leftHalf_ = false;
    bool onKeyboard_ = false;  // the press landed on the on-screen keyboard
    glm::vec2 downAt_{0, 0}, lastAt_{0, 0}, downScreen_{1, 1};
    long long downOn_ = 0;  // instance id of the control under the press, 0: none

    engine::Handle<engine::InputField> editing_;
    std::string typed_;
    bool dirty_ = false;
    bool shifted_ = false;

    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
};

}  // namespace render
