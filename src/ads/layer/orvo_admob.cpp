/*
 * Runs one banner and one app-open ad directly on an ad network and coordinates them with the
 * mediation ads. Load, show and hide calls only post actions; DrainQueue, started in awake, runs
 * them, while SDK events act at once but post their follow-up loads back to the same queue. A
 * loaded banner hides the mediation banner, and a failed one brings it back and schedules another
 * load. The app-open ad moves through asked for, on screen and closed or failed, tracked by two
 * flags that the show path, the SDK events and a timed guard share.
 */
#include "ads/layer/orvo_admob.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>

#include "ads/policy/ad_constants.hpp"
#include "ads/layer/ad_controller.hpp"
#include "ads/layer/ad_log_text.hpp"
#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "analytics/tenjin_sdk_initializer.hpp"
#include "engine/android/java_bridge.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/device.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace net = engine::sdk::ad_network;

namespace detail {
// Splits v into its floor and the remainder; only a remainder of exactly 0.5 needs the parity
// test. So 2.5 has the even floor 2 and stays at 2, while 3.5 has the odd floor 3 and goes up to
// 4.
float roundHalfToEven(float v) {
    const float down = std::floor(v);
    const float diff = v - down;
    if (diff < 0.5f) return down;
    if (diff > 0.5f) return down + 1.0f;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}
}  // namespace detail

namespace {

constexpr double kBannerRetrySeconds = 5.0;
// Density of a screen that reports none: the baseline of Android's dp.
constexpr float kBaselineDpi = 160.0f;

std::string shortened(const std::string& text) {
    constexpr std::size_t kShown = 64;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

}  // namespace

void OrvoAdmob::awake() {
    // The first controller to wake becomes both Instance and the registered network start; a later
    // one leaves both alone while Instance is still set.
    if (!Instance) {
        Instance = this;
        DirectNetworkStart::registered = engine::Handle<DirectNetworkStart>(this);
    }
    // Every controller drains its own queue, the registered one or not.
    startRoutine(DrainQueue());
}

void OrvoAdmob::onDestroy() {
    // Posting this to the queue, which dies with the object, would leave the
    // view on screen: the destroy runs now, on the main thread.
    if (bannerView) {
        bannerEvents_.reset();
        bannerView->destroy();
        bannerView.reset();
    }
}

engine::Routine OrvoAdmob::DrainQueue() {
    while (true) {
        // At most one action leaves the queue per pass: with the default delay, three waiting
        // actions run at about 0, 0.05 and 0.1 s.
        if (std::optional<Action> action = mainThreadQueue.tryPop()) {
            // An exception that left the loop would end this routine, and nothing would run the
            // queue afterwards.
            try {
                if (*action) (*action)();
            } catch (const std::exception& e) {
                world().logger().exception(std::string("OrvoAdmob: a queued action failed: ") + e.what());
            } catch (...) {
                world().logger().exception("OrvoAdmob: a queued action failed with an unknown exception");
            }
        }
        // Reached on an empty queue too; without this wait the endless loop would never give the
        // frame back.
        co_await engine::WaitForSecondsRealtime(updateDelay);
    }
}

net::AdNetworkSdk* OrvoAdmob::sdk() const { return world().adSdks().network.get(); }

void OrvoAdmob::EnqueueOnMainThread(Action action) { mainThreadQueue.push(std::move(action)); }

void OrvoAdmob::Init() {
    net::AdNetworkSdk* s = sdk();
    if (!s) {
        world().logger().warning("OrvoAdmob: no direct ad-network SDK is installed; its banner and app-open ad stay off");
        return;
    }
    // The SDK may answer after this object is gone, so the callback holds a handle and checks it
    // instead of capturing this.
    engine::Handle<OrvoAdmob> self(this);
    s->initialize([self](const net::InitializationStatus&) {
        OrvoAdmob* me = self.get();
        if (!me) return;
        me->world().logger().log("AdMob initialized.");
        if (OrvoRemoteConfig::use_admob_banner) me->LoadBanner();
        if (OrvoRemoteConfig::use_admob_appOpen) me->LoadAppOpenAd();
    });
}

void OrvoAdmob::LoadBanner() {
    // Capturing this is enough here: the queue is a member, so an action still waiting in it goes
    // when the controller goes.
    EnqueueOnMainThread([this] { RequestBanner(); });
}

void OrvoAdmob::ShowBanner() {
    EnqueueOnMainThread([this] {
        // Tested when the action runs, not when it was posted, so LoadBanner followed by
        // ShowBanner finds the view the first action made.
        if (bannerView) bannerView->show();
    });
}

void OrvoAdmob::HideBanner() {
    EnqueueOnMainThread([this] {
        if (bannerView) bannerView->hide();
    });
}

void OrvoAdmob::RequestBanner() {
    net::AdNetworkSdk* s = sdk();
    if (!s) return;
    if (bannerView) {
        bannerEvents_.reset();
        bannerView->destroy();
        bannerView.reset();
    }
    const net::AdSize size = chooseBannerSize(*s);
    world().logger().log("admob banner ID: " + bannerId);
    bannerView = s->createBannerView(bannerId, size, bannerPosition);
    handToAttribution(false);
    // Subscribed before loadAd, so a result reported during that call is not missed.
    subscribeBanner();
    bannerView->loadAd(net::AdRequest{});
}

net::AdSize OrvoAdmob::chooseBannerSize(net::AdNetworkSdk& s) const {
    switch (bannerSize) {
        case BannerType::SimpleBanner: return net::AdSize::banner();
        case BannerType::MediumRectangleBanner: return net::AdSize::mediumRectangle();
        case BannerType::IABBanner: return net::AdSize::iabBanner();
        case BannerType::leaderBoardBanner: return net::AdSize::leaderboard();
        case BannerType::AnchoredBannerAutoHeight: return s.anchoredAdaptiveBannerSize(s.screenWidthDp());
        case BannerType::AnchoredBannerCustomHeight: {
            const int width = s.anchoredAdaptiveBannerSize(s.screenWidthDp()).width;
            // Clamped before the cast: a float beyond int's range has no int.
            const float px = std::clamp(GetBannerHeightDp(anchoredBannerHeight), 0.0f, static_cast<float>(INT_MAX / 2));
            // The bound INT_MAX / 2 becomes 1073741824 as a float, which an int still holds;
            // INT_MAX itself would round up to 2147483648, which a 32-bit int does not.
            const int height = static_cast<int>(px);
            world().logger().log("Final Height: " + std::to_string(height));
            return net::AdSize::custom(width, height);
        }
    }
    // Reached only by a value outside the enumeration, such as a number cast to BannerType; it
    // gets the standard banner.
    return net::AdSize::banner();
}

void OrvoAdmob::subscribeBanner() {
    net::BannerCallbacks cb;
    cb.onLoaded = [this] {
        AdsManager::HideMaxBanner();
        world().logger().log("AdMob Ad Loaded");
        if (bannerView) world().logger().log("Banner Height in pixels: " + numberText(bannerView->heightInPixels()));
    };
    cb.onLoadFailed = [this](const net::AdError& e) { onBannerLoadFailed(e); };
    cb.onPaid = [this](const net::AdValue&) { world().logger().log("AdMob Ad Paid"); };
    cb.onImpression = [this] { world().logger().log("AdMob Ad Impression"); };
    cb.onClicked = [this] { world().logger().log("Clicked"); };
    cb.onFullScreenOpened = [this] { world().logger().log("opend"); };
    cb.onFullScreenClosed = [this] { world().logger().log("closed"); };
    bannerEvents_ = bannerView->subscribe(std::move(cb));
}

void OrvoAdmob::onBannerLoadFailed(const net::AdError& e) {
    world().logger().log("AdMob Ad Load Failed");
    AdsManager::ShowMaxBanner();
    std::string adapter, ri;
    if (e.responseInfo) {
        adapter = e.responseInfo->mediationAdapterClassName;
        ri = e.responseInfo->toString();
    }
    world().logger().log("[GMA][BANNER] Failed code=" + std::to_string(e.code) + " " + "domain=" + e.domain +
                         " msg=" + e.message + " " + "adapter=" + adapter + " ri=" + ri);
    stopRoutine(bannerRetry_);
    // Failure, a 5 s wait, LoadBanner, then perhaps failure again: the cycle has no attempt limit.
    bannerRetry_ = startRoutine(DelayAction([this] { LoadBanner(); }, kBannerRetrySeconds));
}

// Trims blanks at both ends and requires the number to fill the rest: " 120 " gives 120, while
// "120px" stops at the p and is rejected, as is text that is empty or all blanks.
void OrvoAdmob::SetHeight(const std::string& height) {
    const auto first = height.find_first_not_of(" \t\r\n");
    const auto last = height.find_last_not_of(" \t\r\n");
    float value = 0;
    bool parsed = false;
    if (first != std::string::npos) {
        const char* b = height.data() + first;
        const char* e = height.data() + last + 1;
        auto [end, ec] = std::from_chars(b, e, value);
        parsed = ec == std::errc() && end == e;
    }
    // from_chars also accepts inf and nan; NaN would slip past both comparisons, so finiteness is
    // tested separately.
    if (!parsed || !std::isfinite(value) || value < 0 || value > kMaxBannerHeightDp) {
        world().logger().warning("OrvoAdmob.SetHeight: \"" + shortened(height) + "\" is not a height from 0 to " +
                                 numberText(kMaxBannerHeightDp) + " dp; the banner height stays " +
                                 numberText(anchoredBannerHeight));
        return;
    }
    // Read by chooseBannerSize, so a banner already made keeps its size until the next
    // RequestBanner.
    anchoredBannerHeight = value;
}

float OrvoAdmob::GetBannerHeightDp(float desiredDp) const {
    // A density of 2.625 and 100 dp give 262.5, which rounds to the even 262.
    return detail::roundHalfToEven(displayDensity() * desiredDp);
}

float OrvoAdmob::displayDensity() const {
    std::string why;
    if (auto activity = engine::android::currentActivity()) {
        // Each step passes an earlier failure on, so why ends up with the message of the first
        // call that failed.
        auto resources = activity->callObject("getResources");
        auto metrics = resources ? resources->callObject("getDisplayMetrics") : resources;
        auto density = metrics ? metrics->get<float>("density") : engine::Result<float>(metrics.error());
        if (density && std::isfinite(density.value()) && density.value() > 0) return density.value();
        why = density ? "the display reports a density of " + numberText(density.value()) : density.error().message;
    } else {
        why = activity.error().message;
    }
    // No Android here (a desktop build) or a broken answer: the device profile's.
    const float dpi = world().device().dpi();
    // A profile of 420 dpi gives 420 / 160 = 2.625; a zero, negative or non-finite dpi gives 1.
    const float fallback = std::isfinite(dpi) && dpi > 0 ? dpi / kBaselineDpi : 1.0f;
    world().logger().warning("OrvoAdmob: display density from the device profile (" + numberText(fallback) +
                             "), not from Android: " + why);
    return fallback;
}

bool OrvoAdmob::IsAppOpenAvailable() const { return appOpenAd && appOpenAd->canShowAd(); }

void OrvoAdmob::LoadAppOpenAd() {
    EnqueueOnMainThread([this] { requestAppOpenAd(); });
}

void OrvoAdmob::ShowAppOpenAd() {
    // Raised before the action is queued, so AppOpenAskedFor() already answers true during the
    // wait; showAppOpenNow then decides whether it stays up.
    appOpenAskedFor_ = true;
    EnqueueOnMainThread([this] { showAppOpenNow(); });
}

void OrvoAdmob::requestAppOpenAd() {
    if (appOpenAd) {
        appOpenEvents_.reset();
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    net::AdNetworkSdk* s = sdk();
    if (!s) return;
    world().logger().log("admob appopen ID: " + appOpenID);
    world().logger().log("Loading the app open ad.");
    engine::Handle<OrvoAdmob> self(this);
    s->loadAppOpenAd(appOpenID, net::AdRequest{}, [self](std::shared_ptr<net::AppOpenAd> ad, const net::AdError* error) {
        OrvoAdmob* me = self.get();
        if (!me) return;
        // A failed load schedules no retry here; the next show that finds no ad asks for one.
        if (error || !ad) {
            me->world().logger().error("app open ad failed to load an ad with error : " +
                                       (error ? error->toString() : std::string("no ad")));
            return;
        }
        me->onAppOpenLoaded(std::move(ad));
    });
}

void OrvoAdmob::onAppOpenLoaded(std::shared_ptr<net::AppOpenAd> ad) {
    auto& log = world().logger();
    const auto info = ad->responseInfo();
    log.log("App open ad loaded with response : " + (info ? info->toString() : std::string()));
    appOpenAd = std::move(ad);
    handToAttribution(true);
    net::AppOpenCallbacks cb;
    cb.onPaid = [this](const net::AdValue& v) {
        world().logger().log("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
    };
    cb.onImpression = [this] { world().logger().log("App open ad recorded an impression."); };
    cb.onClicked = [this] { world().logger().log("App open ad was clicked."); };
    cb.onOpened = [this] {
        world().logger().log("App open ad full screen content opened.");
        // Once the guard has given up, the flag is down, and a late opening does not mark the ad
        // as on screen again.
        if (appOpenAskedFor_) {
            appOpenOnScreen_ = true;
            watchAppOpen();
        }
        appOpenRetryCount = 0;
    };
    cb.onClosed = [this] {
        onAppOpenClosed();
        world().logger().log("App open ad full screen content closed.");
    };
    cb.onFailedToOpen = [this](const net::AdError& e) { onAppOpenFailedToOpen(e); };
    appOpenEvents_ = appOpenAd->subscribe(std::move(cb));
}

void OrvoAdmob::showAppOpenNow() {
    // Queued at a resume, it finds another full-screen ad asked for meanwhile
    // (a rewarded ad tapped in the same frame): that ad has the screen.
    appOpenAskedFor_ = false;
    if (AdController::AnyFullScreenAdAskedFor()) {
        world().logger().log("App open ad not shown: another full-screen ad is showing.");
        return;
    }
    if (IsAppOpenAvailable()) {
        // Raised, with the guard started, before show(): a failure reported during that call has
        // to find the flag up and clear it, not have it raised again afterwards.
        appOpenAskedFor_ = true;
        world().logger().log("Showing app open ad.");
        AdController::HideMrecForAppOpen();
        watchAppOpen();
        appOpenAd->show();
        return;
    }
    world().logger().log("App open ad is not ready yet.");
    LoadAppOpenAd();
}

void OrvoAdmob::onAppOpenFailedToOpen(const net::AdError& e) {
    appOpenAskedFor_ = appOpenOnScreen_ = false;
    appOpenGuard_.kill();
    // It never came; another full-screen ad up keeps the flag for its own return.
    if (!AdController::AnyFullScreenAdAskedFor()) AdConstants::IsAdWasShowing = false;
    // The MREC stepped aside for an ad that never came: the screen still wants it.
    AdController::ShowMrecAfterAppOpen();
    world().logger().error("App open ad failed to open full screen content with error : " + e.toString());
    ++appOpenRetryCount;
    // Doubles without a cap, as a double: 2^n stays exact and never wraps.
    const double delay = std::ldexp(1.0, appOpenRetryCount);
    world().logger().log("  Retrying app open in " + numberText(delay) + "s...");
    startRoutine(DelayAction([this] { LoadAppOpenAd(); }, delay));
}

void OrvoAdmob::onAppOpenClosed() {
    appOpenAskedFor_ = appOpenOnScreen_ = false;
    appOpenGuard_.kill();
    // Posted rather than run at once: this may be inside the ad's own closed callback, and
    // requestAppOpenAd drops the subscription that callback belongs to.
    LoadAppOpenAd();
    AdController::ShowMrecAfterAppOpen();
}

void OrvoAdmob::onApplicationPause(bool paused) {
    // Back from the ad: its close should follow now, so the guard counts from here.
    if (!paused && appOpenAskedFor_) watchAppOpen();
}

void OrvoAdmob::watchAppOpen() {
    // Delayed calls stand still in the background, where the ad keeps the
    // app: only play counts. Tied to this object, so it dies with it.
    appOpenGuard_.kill();
    // Every call moves the deadline: shown at 0 s and reported open at 2 s of play, the ad is
    // given up at 12 s, not 10.
    appOpenGuard_ = world()
                        .tweens()
                        .delayedCall(kAppOpenCloseGuardSeconds, [this] { giveUpOnAppOpen(); })
                        .setTarget(engine::Handle<engine::Object>(this));
}

void OrvoAdmob::giveUpOnAppOpen() {
    if (!appOpenAskedFor_) return;
    const bool opened = appOpenOnScreen_;
    world().logger().warning("OrvoAdmob: the app-open ad never reported its close; after " +
                             std::to_string(static_cast<int>(kAppOpenCloseGuardSeconds)) + " s of play it counts as " +
                             (opened ? "closed" : "failed to open"));
    if (opened) {
        onAppOpenClosed();
        return;
    }
    // It never came: as a failure to open, without the retry count (nothing
    // said the ad was bad), and the next show finds a fresh one.
    appOpenAskedFor_ = false;
    if (!AdController::AnyFullScreenAdAskedFor()) AdConstants::IsAdWasShowing = false;
    AdController::ShowMrecAfterAppOpen();
    LoadAppOpenAd();
}

// Both parameters are taken by value because the coroutine then keeps its own copies across the
// wait; a reference could outlive what it refers to.
engine::Routine OrvoAdmob::DelayAction(Action action, double delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (action) action();
}

// The instance id sits above the low 24 bits, which hold the counter: id 5 and the first ad give 5
// * 16777216 + 1 = 83886081. The split holds while the counter stays below 16777216.
std::uint64_t OrvoAdmob::nextAdRef() {
    // Unique across controllers (the object's serial) and stable from run to run.
    return (static_cast<std::uint64_t>(gameObject().instanceId()) << 24) | ++adRefs_;
}

void OrvoAdmob::handToAttribution(bool appOpen) {
    TenjinSdkInitializer* attribution = TenjinSdkInitializer::initializer.get();
    if (!attribution) return;
    const engine::sdk::NetworkAdRef ref{nextAdRef()};
    if (appOpen) {
        attribution->AdmobAppOpenSubscription(ref, appOpenID);
    } else if (bannerSize == BannerType::AnchoredBannerAutoHeight || bannerSize == BannerType::AnchoredBannerCustomHeight) {
        attribution->AdmobAdaptiveBannerViewSubscription(ref, bannerId);
    } else {
        attribution->AdmobBannerSubscription(ref, bannerId);
    }
}

}  // namespace parkour
