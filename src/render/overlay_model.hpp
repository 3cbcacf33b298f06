#pragma once
// What the phone puts over the game, as the window draws it: the ad SDKs'
// banners and MRECs, the full-screen ad, the system's dialogs and toasts.
// The window reads them through OverlaySource, which the program implements
// over the simulated SDKs and Android runtime (or a phone build over real
// ones); render knows nothing of either. Taps on an overlay go back through
// the same source, by the same ways in as the QA runner's "ad" and "dialog"
// steps.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace render {

// A banner or MREC: x, y from the top left of the device's screen, in its pixels.
struct AdViewShown {
    std::string sdk, format, placement;
    float x = 0, y = 0, width = 0, height = 0;
    bool expanded = false;  // a collapsible banner opened over the game
};

struct FullscreenAdShown {
    std::string sdk, format, placement, network;
    double secondsLeft = 0;  // of its show time
    double closableIn = 0;   // until the player may close it (the close button shows then)
};

struct DialogShown {
    std::string type;  // "alert", "confirm", "prompt"
    std::string title, message;
    std::vector<std::string> buttons;  // positive first
    std::string hint, text;            // a prompt's field
    bool cancelable = false;
};

struct OverlayState {
    std::vector<AdViewShown> views;
    std::optional<FullscreenAdShown> fullscreen;
    std::optional<DialogShown> dialog;
    std::optional<std::string> toast;
    // The app's name while the store's in-app review sheet is up over the game.
    std::optional<std::string> reviewSheet;
    // Whether the player's taps and keys go to an overlay rather than the game.
    bool modal() const { return fullscreen.has_value() || dialog.has_value(); }
};

class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    virtual OverlayState overlays() = 0;
    virtual engine::Status closeAd() = 0;
    virtual engine::Status clickAd() = 0;
    // The prompt's field holds `text` from now on.
    virtual engine::Status typeDialog(const std::string& text) = 0;
    virtual engine::Status pressDialog(const std::string& button) = 0;
    // The back key on a dialog: a cancelable one closes without an answer.
    virtual engine::Status backDialog() = 0;
};

}  // namespace render
