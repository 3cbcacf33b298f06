#pragma once
// The full-screen ad on screen, as a phone shows it: opening it takes the app
// to the background (the world's pause callbacks with true) right after the
// frame that delivered its display callback; it stays up for its show time
// of real time (no frames run) unless the player closes it; closing brings
// the app back (pause callbacks with false) before the next frame, and the
// closing callbacks come in that frame. One ad at a time.

#include <functional>
#include <string>

#include "engine/core/result.hpp"
#include "engine/core/time.hpp"

namespace engine {
class World;
}

namespace sim::ads {

struct ScreenAd {
    std::string sdk;  // "mediation" or "network"
    std::string format;
    std::string unit;
    std::string placement;
    std::string network;  // the ad network that served it, as the player sees it named
    double showSeconds = 0;
    bool watchToEnd = true;           // the player stays to the end
    bool backgroundedMidway = false;  // the app goes away halfway through (a fault)
    // Called once, between frames, after the app has come back: `earned`
    // when the ad ran to its end and the player watched it.
    std::function<void(bool earned)> onClosed;
    std::function<void()> onClicked;
};

class AdScreen {
public:
    explicit AdScreen(engine::World& world);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    bool busy() const { return state_ != State::Idle; }  // opening or up
    bool up() const { return state_ == State::Up; }
    const ScreenAd* ad() const { return busy() ? &ad_ : nullptr; }
    double secondsUp() const;

    // A show request was accepted; the display callback is on its way.
    void open(ScreenAd ad);
    // The display callback was delivered: the app leaves at the next tick.
    void displayed();
    // Between frames: takes the app away once displayed; closes the ad when its time is up.
    void tick();
    // The player: "close" ends the ad now (before its end: no reward); "click" taps it.
    engine::Status close();
    engine::Status click();
    // The simulation is going: the ad on screen goes without its callbacks,
    // and the world's pause callbacks no longer reach this screen.
    void detach();

private:
    enum class State { Idle, Opening, Displayed, Up };
    void finish(bool earned, bool resume);
    void onPause(bool paused);

    engine::World& world_;
    int pauseListener_ = 0;
    bool attached_ = true;
    State state_ = State::Idle;
    ScreenAd ad_;
    engine::Time::Ticks upSince_ = 0;
    bool switching_ = false;  // our own pause or resume is running
};

}  // namespace sim::ads
