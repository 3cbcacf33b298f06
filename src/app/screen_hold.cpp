/*
 * Turns the overlay state of the moment into an answer to "what keeps touches from the game, and
 * how does a scenario get past it". screenHold takes a fresh snapshot on each call and looks at
 * the dialog before the full-screen ad; views, toasts and the review sheet never count as a hold.
 * holdText then joins the two texts of the result into one sentence.
 */
#include "app/screen_hold.hpp"

#include "app/field_reader.hpp"
#include "app/run_context.hpp"
#include "render/overlay_model.hpp"

namespace parkour::app {

std::optional<ScreenHold> screenHold(RunContext& ctx) {
    render::OverlaySource* source = ctx.overlays();
    if (!source) return std::nullopt;
    // The snapshot is held by value, so the references d and ad below stay valid until the
    // function returns.
    const render::OverlayState state = source->overlays();
    // A dialog is drawn over a full-screen ad, so it takes the touch first.
    if (state.dialog) {
        const render::DialogShown& d = *state.dialog;
        ScreenHold h;
        h.dialog = true;
        h.cancelable = d.cancelable;
        h.what = "the " + (d.type.empty() ? std::string("dialog") : d.type + " dialog") + " " + inQuotes(d.title);
        if (!d.buttons.empty()) {
            std::string names;
            // The separator goes in only once names has text: two buttons Yes and No become "Yes",
            // "No".
            for (const auto& b : d.buttons) names += (names.empty() ? "" : ", ") + inQuotes(b);
            h.what += " (buttons " + names + ")";
        }
        // With no button to press, waiting is the only way offered.
        h.way = d.buttons.empty() ? "wait for it to close" : "press one of its buttons with {\"dialog\": BUTTON} first";
        return h;
    }
    if (state.fullscreen) {
        const render::FullscreenAdShown& ad = *state.fullscreen;
        ScreenHold h;
        h.what = "the full-screen " + (ad.format == "app_open" ? std::string("app-open") : ad.format) + " ad (" +
                 ad.sdk + (ad.placement.empty() ? std::string() : ", placement " + inQuotes(ad.placement)) + ")";
        h.way = "close it with {\"ad\": \"close\"} or run until it closes first";
        return h;
    }
    return std::nullopt;
}

engine::Status backOnDialog(RunContext& ctx) {
    if (!ctx.overlays()) return engine::Error{"no dialog is showing"};
    return ctx.overlays()->backDialog();
}

std::string holdText(const ScreenHold& hold) { return hold.what + " holds the screen: " + hold.way; }

}  // namespace parkour::app
