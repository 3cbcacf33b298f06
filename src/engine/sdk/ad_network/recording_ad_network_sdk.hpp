#pragma once
// Journals every request made of the direct ad-network SDK and every event it
// delivers, around any back end. Banner views and app-open ads come back
// wrapped, so requests on them are journaled too.

#include <memory>

#include "engine/core/journal.hpp"
#include "engine/sdk/ad_network/ad_network_sdk.hpp"

namespace engine::sdk::ad_network {

class RecordingAdNetworkSdk final : public AdNetworkSdk {
public:
    RecordingAdNetworkSdk(std::shared_ptr<AdNetworkSdk> inner, Journal& journal);

    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    AdSize anchoredAdaptiveBannerSize(int widthDp) const override {
        return inner_->anchoredAdaptiveBannerSize(widthDp);
    }
    int screenWidthDp() const override { return inner_->screenWidthDp(); }
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request, AppOpenLoaded callback) override;

private:
    std::shared_ptr<AdNetworkSdk> inner_;
    Journal& journal_;
};

}  // namespace engine::sdk::ad_network
