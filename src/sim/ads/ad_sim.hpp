#pragma once
// The simulated ad SDKs of one world, installed behind the recording
// decorators: world.adSdks() then reaches them as the game would reach a
// phone's SDKs. Ticks with the world's services: callbacks inside frames,
// the full-screen ad's screen between them.

#include <memory>
#include <vector>

#include "engine/core/journal.hpp"
#include "engine/core/result.hpp"
#include "sim/ads/ad_sim_profile.hpp"
#include "sim/ads/view_on_screen.hpp"

namespace engine {
class World;
}

namespace sim::ads {

class AdScreen;
class AdSimContext;
class SimMediationSdk;
class SimAdNetworkSdk;
class SimNativeAdSdk;

class AdSim {
public:
    AdSim(engine::World& world, AdSimProfile profile);
    ~AdSim();
    AdSim(const AdSim&) = delete;
    AdSim& operator=(const AdSim&) = delete;

    // From now on (callbacks already on their way keep their course).
    void setProfile(AdSimProfile profile);
    const AdSimProfile& profile() const;

    // The player on the full-screen ad showing; an Error when none is up.
    engine::Status closeAd();
    engine::Status clickAd();
    bool adShowing() const;

    // What the player sees, read-only: the banners and MRECs shown with an
    // ad (mediation first, then the direct network), and the full-screen ad.
    std::vector<ViewOnScreen> viewsOnScreen() const;
    const AdScreen& screen() const;

    // The mediation test tool: each SDK's state per format, the ad on screen
    // and the callbacks on their way.
    engine::ojson dump() const;

    SimMediationSdk& mediation() { return *mediation_; }
    SimAdNetworkSdk& network() { return *network_; }

private:
    void tick();

    engine::World& world_;
    std::shared_ptr<AdSimContext> ctx_;
    std::shared_ptr<SimMediationSdk> mediation_;
    std::shared_ptr<SimAdNetworkSdk> network_;
    std::shared_ptr<SimNativeAdSdk> native_;
    int tick_ = 0;
};

}  // namespace sim::ads
