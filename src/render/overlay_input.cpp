/*
 * Turns pointer, text and key events into answers to the overlay on show, and tells the caller
 * whether each press, text or key was taken. Handlers ask the source for its state afresh, and a
 * tap rebuilds the layout from that state and the target size. Only the press is remembered
 * between events, so a release does nothing unless pointerDown took a press first. A failed answer
 * is just logged; the input still counts as taken.
 */
#include "render/overlay_input.hpp"

#include <utility>

#include <SDL2/SDL.h>

#include "engine/world/world.hpp"
#include "render/font.hpp"
#include "render/overlay_layout.hpp"

namespace render {

void OverlayInput::report(engine::Status st, const std::string& what) {
    if (!st) world_.logger().warning("Overlay: cannot " + what + ": " + st.error().message);
}

bool OverlayInput::holdsScreen() const { return source_ && source_->overlays().modal(); }

bool OverlayInput::pointerDown(glm::vec2 p) {
    if (!holdsScreen()) return false;
    down_ = true;
    downAt_ = p;
    return true;
}

void OverlayInput::pointerUp(glm::vec2 p, glm::vec2 target) {
    // The exchange clears the press even when the finger moved too far to tap, so a repeated
    // release is ignored.
    if (!source_ || !std::exchange(down_, false)) return;
    const OverlayState state = source_->overlays();
    // A tap answers the overlay; one that has gone meanwhile still ends the press here, answering nothing.
    if (state.modal() && glm::length(p - downAt_) <= kTapSlop) tap(state, p, target);
}

void OverlayInput::tap(const OverlayState& state, glm::vec2 p, glm::vec2 target) {
    if (state.dialog) {
        const DialogShown& d = *state.dialog;
        const DialogLayout l = layoutDialog(d, target);
        // Layout rectangles follow the order of d.buttons, so one index serves both.
        for (std::size_t i = 0; i < l.buttons.size() && i < d.buttons.size(); ++i)
            if (l.buttons[i].contains(p)) return report(source_->pressDialog(d.buttons[i]), "press " + d.buttons[i]);
        if (!l.panel.contains(p) && d.cancelable) report(source_->backDialog(), "cancel the dialog");
        return;
    }
    // With both up, the dialog branch has already returned, so the ad gets no tap.
    if (!state.fullscreen) return;
    if (layoutFullscreen(target).close.contains(p)) {
        // With closableIn at 3 the tap is swallowed, and does not count as a click on the ad.
        if (state.fullscreen->closableIn <= 0) report(source_->closeAd(), "close the ad");
    } else {
        report(source_->clickAd(), "tap the ad");
    }
}

bool OverlayInput::text(const std::string& typed) {
    if (!source_) return false;
    const OverlayState state = source_->overlays();
    if (state.dialog && state.dialog->type == "prompt")
        report(source_->typeDialog(state.dialog->text + typed), "type into the prompt");
    return state.modal();
}

bool OverlayInput::key(int sdlKey, bool down) {
    if (!source_ || !down) return false;  // releases reach the game, so no key stays held
    const OverlayState state = source_->overlays();
    if (!state.modal()) return false;
    if (!state.dialog) return true;
    const DialogShown& d = *state.dialog;
    if (sdlKey == SDLK_BACKSPACE && d.type == "prompt" && !d.text.empty()) {
        std::string t = d.text;
        dropLastCharacter(t);
        report(source_->typeDialog(t), "type into the prompt");
    } else if ((sdlKey == SDLK_RETURN || sdlKey == SDLK_KP_ENTER) && !d.buttons.empty()) {
        report(source_->pressDialog(d.buttons.front()), "press " + d.buttons.front());
    } else if (sdlKey == SDLK_ESCAPE) {
        if (d.cancelable) report(source_->backDialog(), "cancel the dialog");
    }
    return true;
}

void OverlayInput::beforeEvents() {
    if (!source_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    const OverlayState state = source_->overlays();
    // Runs repeatedly, so it starts text input only when inactive.
    if (state.dialog && state.dialog->type == "prompt" && !SDL_IsTextInputActive()) SDL_StartTextInput();
}

}  // namespace render
