#pragma once
// Whether the player's touches and keys reach the game now. While a
// full-screen ad or a native dialog is up it holds the screen, on a phone and
// in the window alike (render/overlay_input.hpp): a new tap, drag or key goes
// to it, not to the game under it. The runner's touch steps ask this first,
// so a scenario cannot press a menu button under an interstitial or open a
// panel under the "No Internet Connection" alert that a player could not.

#include <optional>
#include <string>

#include "engine/core/result.hpp"

namespace parkour::app {

class RunContext;

struct ScreenHold {
    // "the full-screen interstitial ad (mediation, placement \"Intr_lvl_fail\")",
    // "the dialog \"No Internet Connection\" (buttons \"Try Again\")"
    std::string what;
    // How a scenario gets past it: {"ad": "close"}, {"dialog": BUTTON}.
    std::string way;
    bool dialog = false;
    bool cancelable = false;  // a dialog the back key cancels
};

// What holds the screen, or nothing when the game has it (a run without
// overlays, such as a bare test context, never has one).
std::optional<ScreenHold> screenHold(RunContext& ctx);

// The back key on the dialog on show, as the window gives it (a cancelable one closes).
engine::Status backOnDialog(RunContext& ctx);

// "the full-screen ... ad (...) holds the screen: close it with {\"ad\": \"close\"} ..."
std::string holdText(const ScreenHold& hold);

}  // namespace parkour::app
