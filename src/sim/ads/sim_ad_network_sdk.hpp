#pragma once
// The simulated direct ad-network SDK: banner views and app-open ads driven
// by the profile's "network" part (fill, latency, error, collapsible, show
// time, revenue, network name) and the shared faults.

#include <memory>
#include <vector>

#include "engine/core/journal.hpp"
#include "engine/sdk/ad_network/ad_network_sdk.hpp"
#include "sim/ads/ad_sim_context.hpp"
#include "sim/ads/view_on_screen.hpp"

namespace sim::ads {

namespace net = engine::sdk::ad_network;

class SimAdNetworkSdk final : public net::AdNetworkSdk {
public:
    explicit SimAdNetworkSdk(std::shared_ptr<AdSimContext> ctx) : ctx_(std::move(ctx)) {}

    void initialize(std::function<void(const net::InitializationStatus&)> onComplete) override;
    net::AdSize anchoredAdaptiveBannerSize(int widthDp) const override;
    int screenWidthDp() const override;
    std::shared_ptr<net::BannerView> createBannerView(const std::string& adUnitId, net::AdSize size,
                                                      net::AdPosition position) override;
    void loadAppOpenAd(const std::string& adUnitId, const net::AdRequest& request, AppOpenLoaded callback) override;

    bool isInitialized() const { return initialized_; }
    engine::ojson dump() const;
    // Banners shown with an ad, where they sit; an expanded collapsible one over the game.
    std::vector<ViewOnScreen> viewsOnScreen() const;

    struct BannerState;
    struct AppOpenState;

private:
    std::shared_ptr<AdSimContext> ctx_;
    bool initialized_ = false, initializing_ = false;
    std::vector<std::function<void(const net::InitializationStatus&)>> waiting_;
    // Weakly: the game owns its views and ads; the dump lists those still alive.
    std::vector<std::weak_ptr<BannerState>> banners_;
    std::vector<std::weak_ptr<AppOpenState>> appOpens_;
};

}  // namespace sim::ads
