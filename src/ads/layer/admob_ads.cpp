/*
 * Runs one collapsible banner from the choice of unit to teardown. start fixes the unit id, and
 * LoadAd takes down the other banners and requests an ad on a view it creates on demand. The SDK
 * callbacks then decide what happens: a collapsible ad stays, while a plain one, or closed
 * full-screen content, destroys the view and brings the mediation banner back. The showing and
 * clicked flags are static, so they are shared across instances.
 */
#include "ads/layer/admob_ads.hpp"

#include "ads/policy/ad_constants.hpp"
#include "ads/layer/ad_log_text.hpp"
#include "ads/layer/ads_manager.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace net = engine::sdk::ad_network;

void AdmobAds::awake() { Instance = this; }

void AdmobAds::start() {
    // Chosen once: changing testAds later does not switch the unit.
    _adUnitId = testAds ? testAdUnitId : adUnitId;
    if (net::AdNetworkSdk* sdk = world().adSdks().network.get())
        sdk->initialize(nullptr);
    else
        world().logger().warning("AdmobAds: no direct ad-network SDK is installed; the collapsible banner stays off");
}

void AdmobAds::onApplicationPause(bool paused) {
    if (!paused) isBannerAdClicked = false;
}

void AdmobAds::LoadAd() {
    // An empty unit id never reaches the SDK; the standard banner then stays.
    if (_adUnitId.empty()) {
        world().logger().warning("AdmobAds on \"" + gameObject().name() + "\": no " +
                                 (testAds ? "testAdUnitId" : "adUnitId") + " set; the collapsible banner stays off");
        return;
    }
    AdsManager::HideBanner();
    if (!_bannerView) CreateBannerView();
    // Still null when there is no SDK, because CreateBannerView then returns without making a
    // view.
    if (!_bannerView) return;
    net::AdRequest request;
    request.extras["collapsible"] = "bottom";
    world().logger().log("Loading banner ad.");
    _bannerView->loadAd(request);
}

void AdmobAds::RequestBanner() {
    if (!isBannerCalledFirstTime || isBannerShowing) return;
    world().logger().log("Test_RequestAdmobCall");
    LoadAd();
}

void AdmobAds::ShowBanner() {
    // onLoaded already sets the flag, so after a load this only acts once HideBanner has cleared
    // it.
    if (isBannerShowing || !_bannerView) return;
    _bannerView->show();
    isBannerShowing = true;
}

void AdmobAds::HideBanner() {
    if (!isBannerShowing || !_bannerView) return;
    _bannerView->hide();
    isBannerShowing = false;
}

void AdmobAds::DestroyBanner() {
    isBannerShowing = false;
    DestroyAd();
}

void AdmobAds::DestroyAd() {
    if (!_bannerView) return;
    world().logger().log("Destroying banner view.");
    // The callbacks are dropped before the view they came from is destroyed.
    bannerEvents_.reset();
    _bannerView->destroy();
    _bannerView.reset();
}

void AdmobAds::CreateBannerView() {
    world().logger().log("Creating banner view");
    // Only one view is held at a time, so an earlier one is torn down before its replacement is
    // made.
    DestroyAd();
    net::AdNetworkSdk* sdk = world().adSdks().network.get();
    if (!sdk || _adUnitId.empty()) return;
    _bannerView = sdk->createBannerView(_adUnitId, net::AdSize::banner(), net::AdPosition::Bottom);
    subscribe();
    world().logger().log("Banner view created for unit " + _adUnitId);
}

engine::Routine AdmobAds::FocusDelay() {
    // Back from a full-screen ad or the store: no banner request this time.
    if (AdConstants::IsAdWasShowing) co_return;
    co_await engine::NextFrame{};
    world().logger().log("=============> Calling collapsible Banner <===============");
    RequestBanner();
}

void AdmobAds::subscribe() {
    net::BannerCallbacks cb;
    cb.onLoaded = [this] { onLoaded(); };
    // A failed load keeps the view, so the next LoadAd reuses it instead of creating another.
    cb.onLoadFailed = [this](const net::AdError& e) {
        isBannerShowing = false;
        world().logger().log("Banner view failed to load an ad with error : " + e.toString());
        AdsManager::ShowMaxBanner();
    };
    cb.onPaid = [this](const net::AdValue& v) {
        world().logger().log("Banner view paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
        // Micros are millionths of the currency unit: 1500000 becomes 1.5. The division is done in
        // double and narrowed to float afterwards.
        const float revenue = static_cast<float>(static_cast<double>(v.valueMicros) / 1000000.0);
        world().logger().log("AdRevenue Event: Revenue = " + numberText(revenue) + v.currencyCode);
    };
    cb.onImpression = [this] { world().logger().log("Banner view recorded an impression."); };
    cb.onClicked = [this] {
        isBannerAdClicked = true;
        world().logger().log("Banner view was clicked.");
    };
    cb.onFullScreenOpened = [this] { world().logger().log("Banner view full screen content opened."); };
    cb.onFullScreenClosed = [this] {
        world().logger().log("Banner view full screen content closed.");
        DestroyBanner();
        AdsManager::ShowMaxBanner();
    };
    // The handlers capture this, so the subscription is kept in a member that DestroyAd can reset.
    bannerEvents_ = _bannerView->subscribe(std::move(cb));
}

void AdmobAds::onLoaded() {
    const auto info = _bannerView ? _bannerView->responseInfo() : std::nullopt;
    world().logger().log("Banner view loaded an ad with response : " + (info ? info->toString() : std::string()));
    const bool collapsible = _bannerView && _bannerView->isCollapsible();
    world().logger().log(collapsible ? "Banner is collapsible." : "Banner is not collapsible.");
    // Set before the check below; for a banner that is not collapsible, DestroyBanner clears it
    // again before the mediation banner is shown.
    isBannerShowing = true;
    if (!collapsible) {
        DestroyBanner();
        AdsManager::ShowMaxBanner();
    }
}

}  // namespace parkour
