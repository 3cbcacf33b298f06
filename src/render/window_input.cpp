/*
 * Turns SDL events into game input: keys and pad buttons set key states, drags and sticks move the
 * joystick or the camera, and taps press buttons or open text fields. A left-button press belongs
 * to the overlay or to the game from down to up; press_ holds the owner, and a cancelled press has
 * its remaining moves and its release ignored. Typed text gathers in typed_ and reaches the field
 * when editing is committed. Call beforeEvents ahead of each batch of events, since an overlay may
 * have taken the screen with no event to show it.
 */
#include "render/window_input.hpp"

#include <algorithm>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/character/floating_joystick.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/device.hpp"
#include "engine/render_model/orbit_input.hpp"
#include "engine/ui/button.hpp"
#include "engine/world/world.hpp"
#include "render/font.hpp"
#include "render/screen_keyboard.hpp"
#include "render/ui_walk.hpp"

namespace render {

namespace {

using engine::Key;

// Arrows and WASD move, space jumps, Esc is back.
std::optional<Key> keyOf(SDL_Keycode k) {
    // These are key codes, not positions, so WASD follows the letters of the player's keyboard
    // layout.
    switch (k) {
        case SDLK_UP:
        case SDLK_w: return Key::Forward;
        case SDLK_DOWN:
        case SDLK_s: return Key::Back;
        case SDLK_LEFT:
        case SDLK_a: return Key::Left;
        case SDLK_RIGHT:
        case SDLK_d: return Key::Right;
        case SDLK_SPACE: return Key::Jump;
        case SDLK_ESCAPE: return Key::Escape;
        default: return std::nullopt;
    }
}

// Gives nothing for a button without a game key, and the caller then ignores it.
std::optional<Key> padKey(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Forward;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        case SDL_CONTROLLER_BUTTON_A: return Key::Jump;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
        default: return std::nullopt;
    }
}

// The first enabled joystick of the loaded scenes, depth first.
engine::FloatingJoystick* findJoystick(engine::World& world) {
    // Roots and children are pushed in reverse so the first is popped first. Skipping an inactive
    // object also skips everything below it, as its children are not pushed.
    std::vector<engine::GameObject*> stack;
    auto roots = world.rootObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (auto* j = o->getComponent<engine::FloatingJoystick>(); j && j->isActiveAndEnabled()) return j;
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// A share of full deflection, compared with the stick's length rather than with each axis, so a
// stick resting slightly off centre counts as released.
constexpr float kPadDeadZone = 0.15f;

// Rumble strength of both motors, of 0xFFFF: felt, not rattling.
constexpr Uint16 kRumble = 0xA000;

}  // namespace

// The device keeps a pointer to this object, which therefore has to stay at its address until the
// destructor withdraws it.
WindowInput::WindowInput(engine::World& world) : world_(world), overlay_(world) { world_.device().setHaptics(this); }

WindowInput::~WindowInput() {
    // Another object may have registered itself since; its registration is left alone.
    if (world_.device().haptics() == this) world_.device().setHaptics(nullptr);
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

void WindowInput::vibrate(double seconds) {
    const auto ms = static_cast<Uint32>(seconds * 1000.0);
    for (auto& [id, pad] : controllers_) (void)SDL_GameControllerRumble(pad, kRumble, kRumble, ms);  // a pad without motors refuses
}

// Going away saves the typed text and lets go of everything before the flag makes handle drop the
// releases. Coming back just lifts the flag: a key still held stays up for the game until it is
// pressed anew, since repeats are ignored.
void WindowInput::setInBackground(bool away) {
    if (away) {
        commitEditing();
        cancelPress();
        releaseAll();
    }
    inBackground_ = away;
}

void WindowInput::beforeEvents() {
    overlay_.beforeEvents();
    (void)cancelledByOverlay();  // the thumb may be held still: no event comes to notice it by
}

// Cancelled, unlike None, marks a button that is still down. The stick is centred just for a drag,
// so a tilt from the pad survives when the press was not one.
void WindowInput::cancelPress() {
    if (press_ == Press::Game) {
        if (dragging_) setStick({0, 0});
        press_ = Press::Cancelled;
    }
    dragging_ = orbiting_ = onKeyboard_ = false;
    downOn_ = 0;
}

// True just on the call that cancels: afterwards press_ is no longer Game, so asking again does
// nothing.
bool WindowInput::cancelledByOverlay() {
    if (press_ != Press::Game || !overlay_.holdsScreen()) return false;
    cancelPress();
    return true;
}

void WindowInput::handle(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 drawableSize) {
    // Quit and the two toggles still work in the background, or the player could not use the
    // toggle to come back.
    if (inBackground_) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F8 && !e.key.repeat) backgroundToggle_ = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) fullscreenToggle_ = true;
        return;
    }
    // Window points (y down) to drawable pixels (y up), as the UI lays out.
    const glm::vec2 k = windowSize.x > 0 && windowSize.y > 0 ? drawableSize / windowSize : glm::vec2(1);
    // With an 800x600 window and a 1600x1200 drawable, the point (100, 50) becomes (200, 1100).
    auto toScreen = [&](int x, int y) { return glm::vec2(x * k.x, drawableSize.y - y * k.y); };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            cancelPress();  // a press whose release never came (it went to another window) ends first
            // The overlay is asked first. If it takes the press, the game sees neither its moves
            // nor its release.
            if (overlay_.pointerDown(toScreen(e.button.x, e.button.y))) {
                press_ = Press::Overlay;
                break;
            }
            press_ = Press::Game;
            pointerDown(toScreen(e.button.x, e.button.y), drawableSize);
            break;
        case SDL_MOUSEMOTION:
            if (press_ == Press::Game && !cancelledByOverlay()) pointerMove(toScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // The overlay may have come up since the last move; without this check the release
            // would still tap the game beneath it.
            if (cancelledByOverlay()) {
                press_ = Press::None;
                break;
            }
            const Press was = std::exchange(press_, Press::None);
            const glm::vec2 p = toScreen(e.button.x, e.button.y);
            if (was == Press::Overlay) overlay_.pointerUp(p, drawableSize);
            if (was == Press::Game) pointerUp(p, drawableSize);
            break;
        }
        case SDL_TEXTINPUT:
            if (overlay_.text(e.text.text)) break;
            typeIntoField(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(e.key); break;
        case SDL_WINDOWEVENT:
            // Keys held while the window lost focus never report their release.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here SDL gives a device index, but on removal it gives an instance id, so the map is
            // keyed by the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // A pad that is gone reports no release, so its buttons and sticks are let go
                // here. This clears held keyboard keys as well.
                releaseAll();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: controllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); break;
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768 to 32767, so the lowest value would land just past -1
            // without the clamp.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padStick_.x = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) padStick_.y = -v;  // pads report y down
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) padOrbit_.x = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) padOrbit_.y = v;  // pushed down: the camera rises, looks down
            const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
            // Each event carries one axis, so the stored pair is judged together: (0.1, 0.1) has
            // length 0.14 and counts as zero. During a drag the thumb has priority and the pad's
            // value is just stored.
            if (left && !dragging_) setStick(glm::length(padStick_) < kPadDeadZone ? glm::vec2(0) : padStick_);
            if (!left)
                engine::OrbitInput::of(world_).setStick(glm::length(padOrbit_) < kPadDeadZone ? glm::vec2(0) : padOrbit_);
            break;
        }
        default: break;
    }
}

void WindowInput::pointerDown(glm::vec2 p, glm::vec2 screen) {
    dragging_ = orbiting_ = false;
    downAt_ = lastAt_ = p;
    downScreen_ = screen;
    // The keyboard covers the UI while a field is edited, so a press on its panel skips the hit
    // test and cannot reach a control behind it.
    onKeyboard_ = editing_ && layoutKeyboard(screen).panel.contains(p);
    if (onKeyboard_) {
        downOn_ = 0;
        return;
    }
    leftHalf_ = p.x < screen.x * 0.5f;
    engine::GameObject* on = hitTest(world_, screen, p);
    // An id is kept instead of a pointer, because the object may be destroyed before the release.
    // Zero means no control, which is what lets a drag begin.
    downOn_ = on ? on->instanceId() : 0;
}

void WindowInput::pointerMove(glm::vec2 p) {
    if (onKeyboard_) return;
    const glm::vec2 d = p - downAt_;
    // True for a single move per press, the one that passes the slop. A press that began on a
    // control does not become a drag however far it goes.
    const bool starts = !dragging_ && !orbiting_ && downOn_ == 0 && glm::length(d) > kTapSlop;
    // The floating joystick appears where a drag starts on the left half, off
    // any control; one on the right half turns the camera.
    if (starts) (leftHalf_ ? dragging_ : orbiting_) = true;
    engine::FloatingJoystick* joystick = dragging_ ? findJoystick(world_) : nullptr;
    // The ring goes where the thumb came down, not where it is now, to match d, which is measured
    // from there.
    if (starts && dragging_ && joystick) joystick->pressAt(downAt_, downScreen_);
    // With a radius of 80 pixels, a thumb 40 to the right gives (0.5, 0). Without a joystick, or
    // with a radius of a pixel or less, the fixed radius stands in.
    if (dragging_) {
        // The knob stays under the thumb: a full stick at the ring's edge.
        const float radius = joystick && joystick->dragRadius(downScreen_) > 1.0f ? joystick->dragRadius(downScreen_)
                                                                                   : kJoystickRadius;
        setStick(d / radius);
    }
    // Turns add up step by step from lastAt_. Dividing by the shorter side makes them independent
    // of resolution: 90 pixels on a 1600x900 screen is a tenth of kOrbitPerScreen.
    if (orbiting_) {
        // Right turns right; up looks up (the camera dips).
        const glm::vec2 step = (p - lastAt_) * (kOrbitPerScreen / std::max(std::min(downScreen_.x, downScreen_.y), 1.0f));
        engine::OrbitInput::of(world_).addTurn({step.x, -step.y});
        lastAt_ = p;
    }
}

void WindowInput::pointerUp(glm::vec2 p, glm::vec2 screen) {
    const bool wasDrag = dragging_, wasOrbit = orbiting_, wasKeyboard = onKeyboard_;
    dragging_ = orbiting_ = onKeyboard_ = false;
    if (wasDrag) {
        setStick({0, 0});
        return;
    }
    if (wasOrbit) return;
    if (wasKeyboard) {
        if (glm::length(p - downAt_) <= kTapSlop) pressScreenKey(p, screen);
        return;
    }
    // Reached when a press on a control slid away: it counts as neither tap nor drag, and an open
    // field stays open.
    if (glm::length(p - downAt_) > kTapSlop) return;
    engine::GameObject* hit = hitTest(world_, screen, p);
    // A tap has to end on the object it began on. Tapping empty space ends editing.
    if (!hit || hit->instanceId() != downOn_) {
        commitEditing();
        return;
    }
    if (auto* field = hit->getComponent<engine::InputField>()) {
        // Tapping the field already being edited keeps what has been typed so far.
        if (editing_.get() == field) return;
        // The previous field gets its text even if the new one refuses typing.
        commitEditing();
        if (!field->canType()) return;
        editing_ = field;
        typed_.clear();
        // Leaving the field without typing then writes nothing, and its old text stays.
        dirty_ = false;
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
        return;
    }
    // Committed before the press, so the button's action finds the typed text already in its
    // field.
    commitEditing();
    if (auto* button = hit->getComponent<engine::Button>()) (void)button->press();  // a refused tap does nothing
}

void WindowInput::typeIntoField(const char* text) {
    if (!editing_) return;
    typed_ += text;
    dirty_ = true;
}

// Counts as a change even with nothing typed, so Backspace and then Enter hands the field an empty
// text.
void WindowInput::eraseInField() {
    if (!editing_) return;
    dropLastCharacter(typed_);
    dirty_ = true;
}

void WindowInput::pressScreenKey(glm::vec2 p, glm::vec2 screen) {
    const KeyboardLayout layout = layoutKeyboard(screen);
    // Both lookups use the same layout, since the keys are compared by address below.
    const ScreenKey* down = keyAt(layout, downAt_);
    const ScreenKey* up = keyAt(layout, p);
    if (!up || up != down) return;  // slid off the key, or between keys: nothing typed
    switch (up->kind) {
        case ScreenKey::Kind::Character:
            typeIntoField(keyLabel(*up, shifted_).c_str());
            // Shift lasts for one character; pressing it twice takes it back.
            shifted_ = false;
            break;
        case ScreenKey::Kind::Space: typeIntoField(" "); break;
        case ScreenKey::Kind::Backspace: eraseInField(); break;
        case ScreenKey::Kind::Shift: shifted_ = !shifted_; break;
        case ScreenKey::Kind::Enter: commitEditing(); break;
    }
}

// Can be called with no field open, and then just resets the state. editing_ is cleared before
// typeText runs, so whatever that sets off finds editing already over.
void WindowInput::commitEditing() {
    engine::InputField* field = editing_.get();
    editing_ = nullptr;
    shifted_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    if (field && dirty_) (void)field->typeText(typed_);
    typed_.clear();
    dirty_ = false;
}

void WindowInput::key(const SDL_KeyboardEvent& k) {
    const bool down = k.type == SDL_KEYDOWN;
    // The two toggles come before the overlay and the text field, so neither can swallow them.
    if (down && k.keysym.sym == SDLK_F8 && !k.repeat) {
        backgroundToggle_ = true;
        return;
    }
    if (down && k.keysym.sym == SDLK_F11 && !k.repeat) {
        fullscreenToggle_ = true;
        return;
    }
    if (overlay_.key(k.keysym.sym, down)) return;
    // Just key-downs are held back. A release goes on to the game, so a key held since before
    // editing began does not stick.
    if (down && editing_) {
        if (k.keysym.sym == SDLK_BACKSPACE) {
            eraseInField();
        } else if (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER || k.keysym.sym == SDLK_ESCAPE) {
            commitEditing();
        }
        return;  // typing does not move the player
    }
    if (k.repeat) return;
    if (auto key = keyOf(k.keysym.sym)) engine::InputState::of(world_).setKey(*key, down);
}

void WindowInput::controllerButton(int button, bool down) {
    if (auto key = padKey(button)) engine::InputState::of(world_).setKey(*key, down);
}

// The pad and the thumb both end here. The joystick is looked up on each call, so no pointer
// outlives a scene change.
void WindowInput::setStick(glm::vec2 stick) {
    engine::FloatingJoystick* joystick = findJoystick(world_);
    if (!joystick) return;  // a screen without one (a menu) ignores the stick
    if (stick == glm::vec2(0))
        joystick->reset();
    else
        joystick->hold(stick);
}

// The stored pad axes are cleared too, or the next event on one axis would bring back the old
// value of the other. A drag under way is not ended: its next move sets the stick again.
void WindowInput::releaseAll() {
    auto& keys = engine::InputState::of(world_);
    for (int k = 0; k < engine::kKeyCount; ++k) keys.setKey(static_cast<Key>(k), false);
    padStick_ = padOrbit_ = {0, 0};
    setStick({0, 0});
    engine::OrbitInput::of(world_).setStick({0, 0});
}

}  // namespace render
