/*
 * Gathers what the simulated ads, review sheet and Android runtime show into one OverlayState, and
 * passes the player's actions back to them. overlays() builds a new state on each call and keeps
 * nothing between calls, while a source that is absent leaves its part at the default. Ad actions
 * and dialog presses go through the run context; typing and the back key go straight to the
 * Android services.
 */
#include "app/screen_overlays.hpp"

#include <algorithm>

#include "app/ad_sim_setup.hpp"
#include "app/android_services.hpp"
#include "app/run_context.hpp"
#include "sim/ads/ad_screen.hpp"
#include "sim/ads/ad_sim.hpp"
#include "sim/android/sim_android.hpp"
#include "sim/sim_review.hpp"
#include "engine/platform/device.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "engine/world/world.hpp"

namespace parkour::app {

namespace {
const engine::Error kNoDialogs{"no dialog is showing (no Android runtime is installed)"};

// A player may close an interstitial only after a few seconds, as on a phone;
// rewarded and app-open ads close at once (a rewarded one then gives nothing).
double closeAfterSeconds(const std::string& format) { return format == "interstitial" ? 5.0 : 0.0; }
}  // namespace

render::OverlayState ScreenOverlays::overlays() {
    render::OverlayState s;
    if (::sim::ads::AdSim* ads = ctx_.adSim()) {
        for (const ::sim::ads::ViewOnScreen& v : ads->viewsOnScreen())
            s.views.push_back({v.sdk, v.format, v.placement, v.x, v.y, v.width, v.height, v.expanded});
        const ::sim::ads::AdScreen& screen = ads->screen();
        // Both the ad and up() are needed: an ad the screen knows of but does not show is left
        // out. Two times are sent, the seconds left and the wait until it may be closed. A 30
        // second interstitial that has been up for 2 gives 28 and 3. One of 3 seconds is capped by
        // its own length and gives 1 and 1. The wait never falls below 0.
        if (const ::sim::ads::ScreenAd* ad = screen.ad(); ad && screen.up())
            s.fullscreen = render::FullscreenAdShown{
                ad->sdk, ad->format, ad->placement, ad->network, ad->showSeconds - screen.secondsUp(),
                std::max(0.0, std::min(closeAfterSeconds(ad->format), ad->showSeconds) - screen.secondsUp())};
    }
    // The cast gives null for a review service of another kind, or for none, and the sheet is then
    // left out.
    if (auto* review = dynamic_cast<parkour::sim::SimReview*>(ctx_.world().sdk().review.get()); review && review->sheetShowing())
        s.reviewSheet = ctx_.world().device().productName();
    if (android_) {
        if (auto d = android_->android().topDialog())
            s.dialog = render::DialogShown{d->type, d->title, d->message, d->buttons, d->hint, d->text, d->cancelable};
        s.toast = android_->toastShowing();
    }
    return s;
}

engine::Status ScreenOverlays::closeAd() { return adAction(ctx_, "close"); }
engine::Status ScreenOverlays::clickAd() { return adAction(ctx_, "click"); }

// This depends on the context's own press handler and not on android_, so the two can be absent
// independently.
engine::Status ScreenOverlays::pressDialog(const std::string& button) {
    if (!ctx_.pressDialog) return kNoDialogs;
    return ctx_.pressDialog(button);
}

engine::Status ScreenOverlays::typeDialog(const std::string& text) {
    if (!android_) return kNoDialogs;
    return android_->typeDialog(text);
}

engine::Status ScreenOverlays::backDialog() {
    if (!android_) return kNoDialogs;
    return android_->backDialog();
}

}  // namespace parkour::app
