#pragma once
// What the simulated ad SDKs share: the world (its real clock, seeded random,
// device and pause callbacks), the profile, the callbacks on their way, and
// the full-screen ad on screen.
//
// Callbacks are delivered on the main thread, inside a frame (the world's
// service tick in the tween pass), at the first frame whose real time has
// reached the latency, and never in the frame that asked: a phone's SDK
// hands its answers to the engine's main thread the same way.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "sim/ads/ad_screen.hpp"
#include "sim/ads/ad_sim_profile.hpp"

namespace engine {
class World;
}

namespace sim::ads {

// Which ad a pending callback belongs to, for cancelling and for the dump.
struct CallbackTag {
    std::string sdk;  // "mediation", "network", "native"
    std::string format;
    std::string unit;
    std::string event;
};

class AdSimContext {
public:
    explicit AdSimContext(engine::World& world);

    engine::World& world() { return world_; }
    const AdSimProfile& profile() const { return profile_; }
    void setProfile(AdSimProfile p) { profile_ = std::move(p); }
    AdScreen& screen() { return screen_; }
    const AdScreen& screen() const { return screen_; }

    // Schedules `fn` `delaySeconds` of real time from now.
    void post(double delaySeconds, CallbackTag tag, std::function<void()> fn);
    // Drops the callbacks of one ad still on their way (a destroyed view).
    void cancel(const std::string& sdk, const std::string& format, const std::string& unit);
    // The simulation is going: the callbacks on their way and the ad on
    // screen are dropped, and nothing here reaches the world any more. What
    // the context keeps may hold the game's listeners and the context itself
    // (weakly, see sim_ad_network_sdk.cpp), so this also breaks any cycle.
    void clear() {
        entries_.clear();
        screen_.detach();
    }
    // Inside a frame: runs every callback due, in due order, then posting order.
    void deliver();
    struct PendingView {
        CallbackTag tag;
        double due = 0;  // real time, seconds
    };
    std::vector<PendingView> pending() const;

    // A load's fill: certain fills and misses draw nothing, so an ad section
    // that does not use probabilities leaves the game's random sequence alone.
    bool drawFill(double probability);
    bool offline() const;
    double realSeconds() const;
    std::string nextCreativeId();

private:
    struct Entry {
        engine::Time::Ticks due = 0;
        std::uint64_t seq = 0;
        long long postedFrame = 0;
        CallbackTag tag;
        std::function<void()> fn;
    };
    engine::World& world_;
    AdSimProfile profile_;
    AdScreen screen_;
    std::vector<Entry> entries_;
    std::uint64_t nextSeq_ = 1;
    int creatives_ = 0;
};

}  // namespace sim::ads
