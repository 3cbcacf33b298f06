#pragma once
// Turns SDL events into what a player does on the phone: the mouse is the
// finger (a tap presses the button under it through Button::press, as the
// QA runner's click does; a tap on a text field starts typing into it; a
// drag that starts on the left half of the screen off any control holds the
// scene's FloatingJoystick), the keyboard and a game controller's buttons
// feed the world's InputState (Esc is Key::Escape, back), its left stick the
// joystick; F8 sends the app to the background and back. While a full-screen
// ad or a dialog is up, OverlayInput takes the finger and the keys.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include <SDL2/SDL_events.h>
#include <glm/glm.hpp>

#include "engine/core/handle.hpp"
#include "engine/character/input_state.hpp"
#include "engine/ui/input_field.hpp"
#include "render/overlay_input.hpp"

struct _SDL_GameController;

namespace engine {
class World;
}

namespace render {

class WindowInput {
public:
    explicit WindowInput(engine::World& world) : world_(world), overlay_(world) {}
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // `windowSize` is in the event's coordinates (points, y down);
    // `drawableSize` in pixels, the size the UI is laid out for.
    void handle(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 drawableSize);

    // The ads and dialogs over the game; while one holds the screen it takes the input.
    void setOverlays(OverlaySource* source) { overlay_.setSource(source); }
    void beforeEvents() { overlay_.beforeEvents(); }
    // While the app is in the background (F8) nothing reaches it but F8 and closing the window.
    void setInBackground(bool away);

    bool quitRequested() const { return quit_; }
    // Whether F8 was pressed since the last call.
    bool takeBackgroundToggle() { return std::exchange(backgroundToggle_, false); }

    // The field being typed into and what has been typed so far.
    engine::InputField* editingField() const { return editing_.get(); }
    const std::string& typed() const { return typed_; }
    // Ends typing: the field takes the text (when anything was typed).
    void commitEditing();

    static constexpr float kJoystickRadius = 120.0f;  // pixels of drag for a full stick
    static constexpr float kTapSlop = 24.0f;          // pixels a tap may move

private:
    void pointerDown(glm::vec2 p, glm::vec2 screen);
    void pointerMove(glm::vec2 p);
    void pointerUp(glm::vec2 p, glm::vec2 screen);
    void key(const SDL_KeyboardEvent& k);
    void controllerButton(int button, bool down);
    // The stick from a drag or a controller: held, or released at zero.
    void setStick(glm::vec2 stick);
    void releaseAll();

    engine::World& world_;
    OverlayInput overlay_;
    glm::vec2 padStick_{0, 0};
    bool quit_ = false, backgroundToggle_ = false, inBackground_ = false;

    bool pointerHeld_ = false, dragging_ = false, leftHalf_ = false;
    glm::vec2 downAt_{0, 0};
    long long downOn_ = 0;  // instance id of the control under the press, 0: none

    engine::Handle<engine::InputField> editing_;
    std::string typed_;
    bool dirty_ = false;

    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
};

}  // namespace render
