/*
 * Runs one full-screen ad through its states: open() stores it, displayed() marks it as shown, and
 * tick() then pauses the app and later ends the ad by real time. close(), tick() and an outside
 * resume all end in finish(), which clears the state before it reports the result.
 */
#include "sim/ads/ad_screen.hpp"

#include "engine/world/world.hpp"

namespace sim::ads {

AdScreen::AdScreen(engine::World& world) : world_(world) {
    pauseListener_ = world_.addPauseListener([this](bool paused) { onPause(paused); });
}

AdScreen::~AdScreen() { detach(); }

void AdScreen::detach() {
    ad_ = {};
    state_ = State::Idle;
    // May run twice, once when called directly and again from the destructor; the listener is
    // removed only the first time.
    if (!attached_) return;
    attached_ = false;
    world_.removePauseListener(pauseListener_);
}

double AdScreen::secondsUp() const {
    if (state_ != State::Up) return 0;
    const auto& t = world_.time();
    return static_cast<double>(t.realTicks() - upSince_) / static_cast<double>(t.ticksPerSecond());
}

void AdScreen::open(ScreenAd ad) {
    ad_ = std::move(ad);
    state_ = State::Opening;
}

void AdScreen::displayed() {
    // Ignored unless an ad is opening, so a late or repeated call cannot restart one that is up.
    if (state_ == State::Opening) state_ = State::Displayed;
}

void AdScreen::tick() {
    if (world_.inFrame()) return;
    if (state_ == State::Displayed) {
        state_ = State::Up;
        upSince_ = world_.time().realTicks();
        if (!world_.applicationPaused()) {
            switching_ = true;
            world_.setApplicationPaused(true);
            switching_ = false;
        }
        // The show time is first checked on a later tick, so even an ad of 0 seconds stays up
        // until then.
        return;
    }
    if (state_ != State::Up) return;
    const double up = secondsUp();
    // Tested first, so the fault wins over the reward: with showSeconds 30 the ad ends at 15
    // seconds, unearned.
    if (ad_.backgroundedMidway && up >= ad_.showSeconds * 0.5)
        finish(false, true);
    else if (up >= ad_.showSeconds)
        finish(ad_.watchToEnd, true);
}

engine::Status AdScreen::close() {
    if (state_ != State::Up) return engine::Error{"no full-screen ad is showing"};
    finish(false, true);
    return {};
}

engine::Status AdScreen::click() {
    if (state_ != State::Up) return engine::Error{"no full-screen ad is showing"};
    if (ad_.onClicked) ad_.onClicked();
    return {};
}

void AdScreen::finish(bool earned, bool resume) {
    // Moved out and reset before any callback runs, so onClosed finds the screen idle and may open
    // the next ad without it being overwritten here.
    ScreenAd ad = std::move(ad_);
    ad_ = {};
    state_ = State::Idle;
    if (resume && world_.applicationPaused()) {
        switching_ = true;
        world_.setApplicationPaused(false);
        switching_ = false;
    }
    if (ad.onClosed) ad.onClosed(earned);
}

// The app came back while the ad was up, not by closing it (a background and
// return): the ad is gone, as on a phone, with no reward.
void AdScreen::onPause(bool paused) {
    // switching_ filters out the pause changes this class makes itself. The app is already back at
    // this point, so finish() is told not to resume it.
    if (switching_ || paused || state_ != State::Up) return;
    finish(false, false);
}

}  // namespace sim::ads
