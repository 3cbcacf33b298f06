#pragma once
// The player on what the phone puts over the game. While a full-screen ad or
// a dialog is up it holds the screen: taps and keys go to it, not the game. A
// tap on the ad's close button closes it, anywhere else on the ad taps the
// ad; a tap on a dialog's button presses it, outside a cancelable dialog
// cancels it. Typing goes to a prompt's field; Enter presses its first
// button, Esc is the back key. Every answer goes through the OverlaySource,
// the same way in as the QA runner's "ad" and "dialog" steps. A press that
// began on an overlay ends on it, even when the overlay has gone meanwhile;
// WindowInput routes each release to where its press went.

#include <string>

#include <glm/glm.hpp>

#include "render/overlay_model.hpp"

namespace engine {
class World;
}

namespace render {

class OverlayInput {
public:
    explicit OverlayInput(engine::World& world) : world_(world) {}
    void setSource(OverlaySource* source) { source_ = source; }

    // Whether a full-screen ad or a dialog holds the screen now.
    bool holdsScreen() const;

    // Each returns whether the overlay took the input. Points are target pixels, y up.
    bool pointerDown(glm::vec2 p);
    // The release of a press pointerDown took: a tap where it went down answers the overlay.
    void pointerUp(glm::vec2 p, glm::vec2 target);
    bool text(const std::string& typed);
    bool key(int sdlKey, bool down);
    // Before the frame's events: a prompt on show wants the keyboard's text.
    void beforeEvents();

    static constexpr float kTapSlop = 24.0f;

private:
    void tap(const OverlayState& state, glm::vec2 p, glm::vec2 target);
    void report(engine::Status st, const std::string& what);

    engine::World& world_;
    OverlaySource* source_ = nullptr;
    bool down_ = false;
    glm::vec2 downAt_{0, 0};
};

}  // namespace render
