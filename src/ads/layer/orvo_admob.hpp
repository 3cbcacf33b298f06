#pragma once
// The direct ad-network controller: its banner (the game's standard banner
// when the remote flag use_admob_banner says so, with the mediation banner as
// fallback) and its app-open ad (preferred by the app-open decision when
// use_admob_appOpen says so).
//
// Every SDK request is posted to a queue that any thread may post to; a
// routine drains it on the main thread, one action per 0.05 s of real time,
// so requests reach the SDK in order and never in a burst. SDK events, by
// contrast, come on the main thread and act at once.
//
// Scene fields: bannerId, appOpenID (the direct network's unit identifiers,
// never logged beyond the SDK's own request lines), bannerPosition
// (AdPosition), bannerSize (BannerType), anchoredBannerHeight (dp, for
// AnchoredBannerCustomHeight; 0 to kMaxBannerHeightDp), updateDelay (s).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/policy/ad_layer_start.hpp"
#include "engine/core/component.hpp"
#include "engine/core/concurrent_queue.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/static_state.hpp"
#include "engine/sdk/ad_network/ad_network_sdk.hpp"
#include "engine/tween/tween_handle.hpp"

namespace parkour {

enum class BannerType {
    SimpleBanner = 0,             // 320 x 50
    MediumRectangleBanner = 1,    // 300 x 250
    IABBanner = 2,                // 468 x 60
    leaderBoardBanner = 3,        // 728 x 90
    AnchoredBannerAutoHeight = 4, // full width, height chosen by the SDK
    AnchoredBannerCustomHeight = 5,  // full width, height from anchoredBannerHeight
};

class OrvoAdmob : public DirectNetworkStart {
public:
    using Action = std::function<void()>;
    // Beyond this a custom height is no banner any screen has; it also keeps
    // the pixel height within an int.
    static constexpr float kMaxBannerHeightDp = 10000.0f;

    static inline engine::Handle<OrvoAdmob> Instance;

    std::string bannerId;
    engine::sdk::ad_network::AdPosition bannerPosition = engine::sdk::ad_network::AdPosition::Bottom;
    BannerType bannerSize = BannerType::SimpleBanner;
    float anchoredBannerHeight = 100;
    std::shared_ptr<engine::sdk::ad_network::BannerView> bannerView;
    double updateDelay = 0.05;
    engine::ConcurrentQueue<Action> mainThreadQueue;
    std::string appOpenID;
    std::shared_ptr<engine::sdk::ad_network::AppOpenAd> appOpenAd;
    int appOpenRetryCount = 0;

    void awake() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    void Init() override;
    // From any thread.
    void EnqueueOnMainThread(Action action);
    void LoadBanner();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void SetHeight(const std::string& height);
    // Display density times desiredDp, rounded to the nearest whole number
    // (halves to the even neighbour).
    float GetBannerHeightDp(float desiredDp) const;
    // An app-open ad exists and the SDK says it can be shown.
    bool IsAppOpenAvailable() const;
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    // Its app-open ad has been asked for (queued or on screen) and has not
    // closed or failed yet.
    bool AppOpenAskedFor() const { return appOpenAskedFor_; }
    // Its app-open ad said it opened and has not closed yet.
    bool AppOpenOnScreen() const { return appOpenOnScreen_; }
    // An app-open ad whose closed or failed event never comes would hold the
    // screen for good: after this much play (frames running) since its show,
    // its opening or the return to the game, it counts as closed (it had
    // opened) or as failed, with a warning saying so.
    static constexpr double kAppOpenCloseGuardSeconds = 10;
    engine::Routine DelayAction(Action action, double delay);

private:
    engine::Routine DrainQueue();
    engine::sdk::ad_network::AdNetworkSdk* sdk() const;
    float displayDensity() const;
    engine::sdk::ad_network::AdSize chooseBannerSize(engine::sdk::ad_network::AdNetworkSdk& sdk) const;
    void subscribeBanner();
    void onBannerLoadFailed(const engine::sdk::ad_network::AdError& error);
    void requestAppOpenAd();
    void onAppOpenLoaded(std::shared_ptr<engine::sdk::ad_network::AppOpenAd> ad);
    void showAppOpenNow();
    void onAppOpenFailedToOpen(const engine::sdk::ad_network::AdError& error);
    void onAppOpenClosed();
    void watchAppOpen();
    void giveUpOnAppOpen();
    void handToAttribution(bool appOpen);
    std::uint64_t nextAdRef();

    // The banner's and the app-open ad's events reach this controller only
    // while the object they came from is the current one: replacing or
    // destroying it drops the subscription, so a late event of an old view
    // cannot start a second reload chain.
    engine::sdk::Subscription bannerEvents_;
    engine::sdk::Subscription appOpenEvents_;
    // The one banner reload waiting: a failure while one waits restarts it
    // rather than adding a second chain of reloads (a second Init, say).
    engine::RoutineHandle bannerRetry_;
    engine::TweenHandle appOpenGuard_;
    std::uint64_t adRefs_ = 0;
    bool appOpenAskedFor_ = false;
    bool appOpenOnScreen_ = false;
    PARKOUR_STATICS(OrvoAdmob, Instance);
};

namespace detail {
// Round half to even, as the banner height rule asks.
float roundHalfToEven(float v);
}  // namespace detail

}  // namespace parkour
