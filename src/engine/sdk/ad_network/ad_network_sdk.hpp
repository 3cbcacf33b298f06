#pragma once
// Port of the direct ad-network SDK: initialisation with a completion, banner
// views (standard and anchored adaptive sizes, collapsible through a request
// extra) and app-open ads. Views and ads are objects the caller owns; their
// events are subscribed on the object. Events come on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/ad_common/subscription.hpp"
#include "engine/sdk/ad_network/ad_network_types.hpp"

namespace engine::sdk::ad_network {

struct BannerCallbacks {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onFullScreenOpened;  // the banner expanded
    std::function<void()> onFullScreenClosed;  // the expanded banner collapsed or closed
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Events may still come after this from a load in flight; the view stays valid.
    virtual void destroy() = 0;
    virtual float heightInPixels() const = 0;
    virtual float widthInPixels() const = 0;
    virtual bool isCollapsible() const = 0;  // of the loaded ad
    virtual std::optional<ResponseInfo> responseInfo() const = 0;
    virtual const std::string& adUnitId() const = 0;
    virtual Subscription subscribe(BannerCallbacks callbacks) = 0;
};

struct AppOpenCallbacks {
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToOpen;
};

class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual bool canShowAd() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual std::optional<ResponseInfo> responseInfo() const = 0;
    virtual const std::string& adUnitId() const = 0;
    virtual Subscription subscribe(AppOpenCallbacks callbacks) = 0;
};

class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // Full width of the screen in density-independent pixels, height chosen for the orientation.
    virtual AdSize anchoredAdaptiveBannerSize(int widthDp) const = 0;
    virtual int screenWidthDp() const = 0;
    virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    // Exactly one of ad and error is set when the callback runs.
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    virtual void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request, AppOpenLoaded callback) = 0;
};

}  // namespace engine::sdk::ad_network
