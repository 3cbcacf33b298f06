/*
 * Builds three simulated ad SDKs over one shared context, wraps each in a recording decorator
 * given the world's journal, and installs the decorators as the world's ad ports. From then on one
 * service tick drives the simulation: requests post callbacks into the context, the tick delivers
 * them inside frames, and between frames it advances the full-screen ad. The player's actions and
 * the read-outs go straight to the context's screen or to the SDKs.
 */
#include "sim/ads/ad_sim.hpp"

#include <nlohmann/json.hpp>

#include "engine/sdk/ad_network/recording_ad_network_sdk.hpp"
#include "engine/sdk/mediation/recording_mediation_sdk.hpp"
#include "engine/sdk/native_ads/recording_native_ad_sdk.hpp"
#include "engine/world/world.hpp"
#include "sim/ads/ad_sim_context.hpp"
#include "sim/ads/sim_ad_network_sdk.hpp"
#include "sim/ads/sim_mediation_sdk.hpp"
#include "sim/ads/sim_native_ad_sdk.hpp"

namespace sim::ads {

AdSim::AdSim(engine::World& world, AdSimProfile profile) : world_(world), ctx_(std::make_shared<AdSimContext>(world)) {
    // Set before any SDK exists, so no request can meet the default profile.
    ctx_->setProfile(std::move(profile));
    mediation_ = std::make_shared<SimMediationSdk>(ctx_);
    network_ = std::make_shared<SimAdNetworkSdk>(ctx_);
    native_ = std::make_shared<SimNativeAdSdk>(ctx_);
    auto& sdks = world_.adSdks();
    sdks.mediation = std::make_shared<engine::sdk::mediation::RecordingMediationSdk>(mediation_, world_.journal());
    sdks.network = std::make_shared<engine::sdk::ad_network::RecordingAdNetworkSdk>(network_, world_.journal());
    sdks.native = std::make_shared<engine::sdk::native_ads::RecordingNativeAdSdk>(native_, world_.journal());
    tick_ = world_.addServiceTick([this] { tick(); });
}

// The ports stay installed: components destroyed with the world may still
// make requests on their way out. Nothing delivers callbacks any more.
AdSim::~AdSim() {
    world_.removeServiceTick(tick_);
    // Pending callbacks can own the context that queues them, or hold a bare pointer to the
    // network SDK. Emptying the queue breaks that ownership loop and leaves none of them to reach
    // an SDK that is gone.
    ctx_->clear();
}

void AdSim::setProfile(AdSimProfile profile) { ctx_->setProfile(std::move(profile)); }
const AdSimProfile& AdSim::profile() const { return ctx_->profile(); }

void AdSim::tick() {
    if (world_.inFrame())
        ctx_->deliver();
    else
        ctx_->screen().tick();
}

engine::Status AdSim::closeAd() { return ctx_->screen().close(); }
engine::Status AdSim::clickAd() { return ctx_->screen().click(); }
bool AdSim::adShowing() const { return ctx_->screen().up(); }
const AdScreen& AdSim::screen() const { return ctx_->screen(); }

std::vector<ViewOnScreen> AdSim::viewsOnScreen() const {
    std::vector<ViewOnScreen> views = mediation_->viewsOnScreen();
    for (ViewOnScreen& v : network_->viewsOnScreen()) views.push_back(std::move(v));
    return views;
}

engine::ojson AdSim::dump() const {
    engine::ojson screen = nullptr;
    // With no ad opening or up the value stays a JSON null; an ad still opening is reported too,
    // with `up` false.
    if (const ScreenAd* ad = ctx_->screen().ad())
        screen = {{"sdk", ad->sdk},
                  {"format", ad->format},
                  {"unit", ad->unit},
                  {"placement", ad->placement},
                  {"up", ctx_->screen().up()},
                  {"seconds_up", ctx_->screen().secondsUp()},
                  {"show_seconds", ad->showSeconds}};
    return {{"mediation", mediation_->dump()}, {"network", network_->dump()}, {"screen", std::move(screen)}};
}

}  // namespace sim::ads
