// The mediation app-open ad: the one show decision (splash and resume), the
// hand-over to the direct network's app-open ad, the capping shared with
// interstitials and the resume-suppression flag.
#include "ads/policy/ad_constants.hpp"
#include "ads/layer/ad_controller.hpp"
#include "ads/policy/ads_ids.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace med = engine::sdk::mediation;
using med::AdFormat;

bool AdController::IsAppOpenAdReadyToLoad() const {
    return !AdsIds::AppOpenAdUnitId_MAX().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showApplovinAppOpen && !isAppOpenAdisbeingLoaded && isSdkInitialized;
}

void AdController::reloadAppOpen() {
    const std::string& id = AdsIds::AppOpenAdUnitId_MAX();
    if (auto* s = sdk(); s && !id.empty()) s->loadAd(AdFormat::AppOpen, id);
}

bool AdController::IsAppOpenAdAvailable() const {
    const std::string& id = AdsIds::AppOpenAdUnitId_MAX();
    auto* s = sdk();
    return !id.empty() && s && s->isAdReady(AdFormat::AppOpen, id) && AdConstants::shouldDisplayAds() &&
           AdConstants::showApplovinAppOpen && passed(currentTime_AppOpenAd, AdConstants::adDelay) && isSdkInitialized;
}

void AdController::InitializeAppOpenAds() {
    if (!IsAppOpenAdReadyToLoad() || !OrvoRemoteConfig::Use_AppOpen_Ad) return;
    world().logger().log("-------- Initializing App Open Ad --------");
    currentTime_AppOpenAd = now();
    appOpenSubscription_ = subscribe(AdFormat::AppOpen, appOpenCallbacks());
    loadAppOpenOnce();
}

// The retry and the resume's load ask the SDK only when no app-open load is
// on its way: otherwise every resume that found no ad would start a retry
// chain of its own beside the others, and their loads would overlap.
//
// Only a load whose answer reaches the controller may mark one in flight:
// before the app-open set-up has subscribed (a return from the background
// before the SDK reported ready), a failed load would tell nobody and the
// mark would stay for the rest of the run, with no app-open ad ever again.
void AdController::loadAppOpenOnce() {
    if (isAppOpenAdisbeingLoaded || !appOpenSubscription_.active()) return;
    isAppOpenAdisbeingLoaded = true;
    reloadAppOpen();
}

void AdController::ShowAppLovinAppOpen(const std::string& placement) {
    if (!OrvoRemoteConfig::Use_AppOpen_Ad) return;
    auto& log = world().logger();
    log.log(std::string("Is AD Was Showin: ") + (AdConstants::IsAdWasShowing ? "True" : "False"));
    // A full-screen ad asked for and not closed yet counts as showing: no
    // app-open over it. A return before it came on screen (home pressed while
    // it starts) leaves IsAdWasShowing for the return from the ad itself.
    if (AnyFullScreenAdAskedFor()) {
        log.log("----- Not Showing App Open Ad: a full-screen ad is showing ------");
        const OrvoAdmob* network = OrvoAdmob::Instance.get();
        if (fullScreenDisplayed_ || (network && network->AppOpenOnScreen())) AdConstants::IsAdWasShowing = false;
        return;
    }
    // Back from a full-screen ad, the store or a system dialog: no app-open this time.
    if (AdConstants::IsAdWasShowing) {
        AdConstants::IsAdWasShowing = false;
        return;
    }
    if (!AdConstants::shouldDisplayAds()) return;
    // The direct network's app-open ad goes first, outside the mediation capping.
    if (auto* network = OrvoAdmob::Instance.get();
        OrvoRemoteConfig::use_admob_appOpen && network && network->IsAppOpenAvailable()) {
        network->ShowAppOpenAd();
        AdConstants::IsAdWasShowing = true;
        return;
    }
    if (!passed(appOpenCappingTime, OrvoRemoteConfig::adDelayTime_sdk)) {
        log.log("----- Not Showing App Open Ad due to Time Capping. ------");
        return;
    }
    auto* s = sdk();
    const std::string& id = AdsIds::AppOpenAdUnitId_MAX();
    if (!s || id.empty()) return;
    if (s->isAdReady(AdFormat::AppOpen, id)) {
        if (auto* analytics = OrvoAnalysisManager::instance()) analytics->AdAnalysis(AdType::OPEN_AD_MAX);
        AdConstants::IsAdWasShowing = true;
        appOpenInProgress_ = true;
        fullScreenDisplayed_ = false;
        watchFullScreenAd();
        HideMrecForAppOpen();
        s->showAd(AdFormat::AppOpen, id, placement);
        return;
    }
    log.log("Load App Open Ad");
    loadAppOpenOnce();
}

bool AdController::FullScreenAdAskedFor() const {
    return isIntersitialOpened || rewardedInProgress_ || appOpenInProgress_;
}

bool AdController::AnyFullScreenAdAskedFor() {
    const AdController* c = instance.get();
    const OrvoAdmob* network = OrvoAdmob::Instance.get();
    return (c && c->FullScreenAdAskedFor()) || (network && network->AppOpenAskedFor());
}

bool AdController::FullScreenHeld() const {
    const OrvoAdmob* network = OrvoAdmob::Instance.get();
    return FullScreenAdAskedFor() || (network && network->AppOpenOnScreen());
}

void AdController::fullScreenAdFailed() {
    fullScreenDisplayed_ = false;
    // The failed ad was never on screen; a full-screen ad still asked for keeps the flag.
    if (!AnyFullScreenAdAskedFor()) AdConstants::IsAdWasShowing = false;
}

void AdController::OnAppOpenHidden() {
    appOpenInProgress_ = false;
    if (IsAppOpenAdReadyToLoad()) {
        world().logger().log("=============> Closed App Open Ads <===============");
        currentTime_AppOpenAd = appOpenCappingTime = interstitialCappingTime = now();
        isAppOpenAdisbeingLoaded = true;
        reloadAppOpen();
    }
    ShowMrecAfterAppOpen();
}

void AdController::OnAppOpenDisplayFailed() {
    appOpenInProgress_ = false;
    fullScreenAdFailed();
    // The MREC stepped aside for an ad that never came: bring it back.
    ShowMrecAfterAppOpen();
}

void AdController::watchFullScreenAd() {
    // Delayed calls stand still while the app is in the background, which is
    // where a full-screen ad keeps it: only play counts.
    fullScreenGuard_.kill();
    fullScreenGuard_ = after(kFullScreenCloseGuardSeconds, [this] { giveUpOnFullScreenAd(); });
}

void AdController::giveUpOnFullScreenAd() {
    // One full-screen ad is asked for at a time: a new request refuses while
    // one is, so the marks name the ad this guard was watching.
    const char* format = isIntersitialOpened ? "interstitial"
                         : rewardedInProgress_ ? "rewarded"
                         : appOpenInProgress_  ? "app-open"
                                               : nullptr;
    if (!format) return;
    const bool displayed = fullScreenDisplayed_;
    world().logger().warning(std::string("AdController: the ") + format + " ad never reported its close; after " +
                             std::to_string(static_cast<int>(kFullScreenCloseGuardSeconds)) + " s of play it counts as " +
                             (displayed ? "closed" : "failed to display"));
    // Its close as the SDK would have reported it: the capping restarts, a
    // rewarded ad that granted its reward pays it now, the next ad loads.
    if (isIntersitialOpened) displayed ? OnInterstitialHidden() : OnInterstitialDisplayFailed();
    else if (rewardedInProgress_) displayed ? OnRewardedAdHidden() : OnRewardedAdDisplayFailed();
    else displayed ? OnAppOpenHidden() : OnAppOpenDisplayFailed();
}

med::AdCallbacks AdController::appOpenCallbacks() {
    med::AdCallbacks cb;
    cb.onLoaded = [this](const std::string&, const AdInfo&) {
        isAppOpenAdisbeingLoaded = false;
        // The splash app-open: at most once per run, and only while the first scene is up.
        if (world().scenes().activeScene().buildIndex == 0 && showMaxOpenAdOnSplashSecondTime) {
            ShowAppLovinAppOpen(appOpenSplashCall == 0 && OrvoRemoteConfig::ApOpn_first_time ? "AppOpenFirstTime"
                                                                                            : "AppOpenSecondTimeonward");
            showMaxOpenAdOnSplashSecondTime = false;
        }
        world().logger().log("=============> Loaded App Open Ads <===============");
    };
    // The attempt counter is never set back within a run: after six failures
    // every later retry waits 64 s.
    cb.onLoadFailed = [this](const std::string&, const med::ErrorInfo&) {
        isAppOpenAdisbeingLoaded = false;
        world().logger().log("=============> Load Failed App Open Ads <===============");
        retryLater(appOpenRetryAttempt, appOpenRetry_, &AdController::loadAppOpenOnce);
    };
    cb.onDisplayFailed = [this](const std::string&, const med::ErrorInfo&, const AdInfo&) {
        world().logger().log("=============> Display Failed App Open Ads <===============");
        OnAppOpenDisplayFailed();
    };
    cb.onDisplayed = [this](const std::string&, const AdInfo&) {
        world().logger().log("=============> Display App Open Ads <===============");
        if (!appOpenInProgress_) return;
        fullScreenDisplayed_ = true;
        watchFullScreenAd();
    };
    cb.onHidden = [this](const std::string&, const AdInfo&) { OnAppOpenHidden(); };
    cb.onRevenuePaid = [this](const std::string&, const AdInfo& info) {
        world().logger().log("=============> App Open Ads Renevue Paid <===============");
        TrackAdRevenue("App_Open", info);
    };
    return cb;
}

}  // namespace parkour
