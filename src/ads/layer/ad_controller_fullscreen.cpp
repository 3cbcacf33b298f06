// Interstitial and rewarded ads: requests by type, loads with retries, the
// capping and spacing rules, and the rewarded flow (the reward runs once,
// after the ad closed, and only when the ad granted it).
#include "ads/policy/ad_constants.hpp"
#include "ads/layer/ad_controller.hpp"
#include "ads/policy/ads_ids.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace med = engine::sdk::mediation;
using med::AdFormat;

namespace {

// Requests of types above REWARDED_INTERSTITIAL are ignored; values outside
// the enumeration are logged too.
bool fullScreenRequest(engine::Logger& log, AdType type) {
    const int t = static_cast<int>(type);
    // The range test relies on the order of AdType: every value from 0 up to REWARDED_INTERSTITIAL
    // passes as full-screen. A type inserted in that range is accepted here, and ShowAd and LoadAd
    // treat it as an interstitial unless isRewardedType names it.
    if (t >= 0 && t <= static_cast<int>(AdType::REWARDED_INTERSTITIAL)) return true;
    if (t > static_cast<int>(AdType::INTERSTITIAL_LIMITED) || t < 0)
        log.warning("AdController: unknown ad type " + std::to_string(t));
    return false;
}

// Both rewarded types end in the same ad unit and the same flow; the difference between them is
// lost after this test.
bool isRewardedType(AdType type) { return type == AdType::REWARDED || type == AdType::REWARDED_INTERSTITIAL; }

std::string errorText(const char* what, const med::ErrorInfo& e) {
    return std::string("-------- ") + what + " with error code: " + med::errorCodeName(e.code) + " --------";
}

// Time a rewarded load may go unanswered before its in-flight mark is dropped, so that another
// load can be asked for.
constexpr double kRewardedLoadGuardSeconds = 60;

}  // namespace

// ---------------------------------------------------------------- requests by type

void AdController::ShowAd(AdType type, const std::string& adPlacement, std::function<void()> rewardAction) {
    if (!fullScreenRequest(world().logger(), type)) return;
    if (!isRewardedType(type)) {
        // The ads switch stops interstitials only; a rewarded request goes on to ShowRewardedAd
        // whatever the switch says.
        if (AdConstants::shouldDisplayAds()) ShowInterstitial(adPlacement);
        return;
    }
    // A missing action is logged but does not stop the ad; GaveReward tests the action before
    // calling it.
    if (!rewardAction) world().logger().log("Your Reward Action is null User will not Get any Reward");
    ShowRewardedAd(std::move(rewardAction), adPlacement);
}

void AdController::LoadAd(AdType type) {
    if (!fullScreenRequest(world().logger(), type)) return;
    if (isRewardedType(type)) LoadRewardedAd();
    else if (AdConstants::shouldDisplayAds()) LoadInterstitial();
}

// ---------------------------------------------------------------- interstitial

bool AdController::IsInterstitialReadyToLoad() const {
    // InitializeInterstitialAds uses this test too, so without a unit id, the switches or a ready
    // SDK no callbacks are subscribed either.
    return !AdsIds::InterstitialAdUnitId().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showInterstitialAd && !isInterstitialAdisbeingLoaded && isSdkInitialized;
}

void AdController::LoadInterstitial() {
    // No load starts while an interstitial is asked for or on screen. The close and failure
    // handlers must therefore clear isIntersitialOpened before they call this, or the next ad
    // would not be loaded.
    if (isIntersitialOpened || !IsInterstitialReadyToLoad()) return;
    auto* s = sdk();
    if (!s) return;
    // Marked before the SDK is asked, so that an answer arriving during the call would clear the
    // mark and not be overwritten by it.
    isInterstitialAdisbeingLoaded = true;
    s->loadAd(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId());
}

bool AdController::IsInterstitialAdAvailable() const {
    const std::string& id = AdsIds::InterstitialAdUnitId();
    auto* s = sdk();
    // This spacing runs on currentTime_Interstitial and adDelay. It is separate from the capping
    // in IsInterTimeComplete, and ShowInterstitial needs both to have passed.
    return !id.empty() && s && s->isAdReady(AdFormat::Interstitial, id) && AdConstants::shouldDisplayAds() &&
           AdConstants::showInterstitialAd && isSdkInitialized && passed(currentTime_Interstitial, AdConstants::adDelay);
}

bool AdController::IsInterTimeComplete() const {
    // The closes of interstitial, rewarded and app-open ads all restart this clock. With a delay
    // of 30 s, a rewarded ad closed at 100 s holds interstitials back until about 130 s.
    return passed(interstitialCappingTime, OrvoRemoteConfig::adDelayTime_sdk);
}

void AdController::ShowInterstitial(const std::string& adPlacement) {
    auto& log = world().logger();
    if (FullScreenHeld()) {
        log.log("-------- Not Showing Inter: another full-screen ad is showing --------");
        return;
    }
    if (!IsInterTimeComplete()) {
        log.log("--------Not Showing Inter Due To Time Capping.--------");
        return;
    }
    // False can also mean that adDelay has not passed or that ads are off, not just a missing ad.
    // LoadInterstitial makes its own checks and does nothing while a load is on its way. Requests
    // refused above, by a held screen or the capping, start no load.
    if (!IsInterstitialAdAvailable()) {
        log.log("-------- Interstitial Ad is not ready yet --------");
        LoadInterstitial();
        return;
    }
    if (auto* analytics = OrvoAnalysisManager::instance()) analytics->AdAnalysis(AdType::INTERSTITIAL);
    // The marks and the guard are set before showAd: onDisplayed and OnInterstitialHidden ignore
    // events while isIntersitialOpened is false, and the guard reads fullScreenDisplayed_ to tell
    // a lost close from an ad that never appeared.
    isIntersitialOpened = true;
    fullScreenDisplayed_ = false;
    AdConstants::IsAdWasShowing = true;
    watchFullScreenAd();
    // sdk() needs no null test here, since IsInterstitialAdAvailable has just returned true, which
    // requires one.
    sdk()->showAd(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId(), adPlacement);
}

void AdController::InitializeInterstitialAds() {
    if (!IsInterstitialReadyToLoad()) return;
    world().logger().log("-------- Initializing interstitial Ad --------");
    // Starting the clock here keeps the first interstitial back until adDelay has passed since
    // set-up, even if it loads sooner.
    currentTime_Interstitial = now();
    // Subscribed before the first load, so that its answer finds the callbacks in place; without
    // them the in-flight mark would stay set.
    interstitialSubscription_ = subscribe(AdFormat::Interstitial, interstitialCallbacks());
    LoadInterstitial();
}

med::AdCallbacks AdController::interstitialCallbacks() {
    med::AdCallbacks cb;
    cb.onLoaded = [this](const std::string&, const AdInfo&) {
        world().logger().log("-------- Interstitial loaded --------");
        isInterstitialAdisbeingLoaded = false;
        // A successful load starts the back-off afresh, unlike the app-open counter, which keeps
        // its value for the run.
        interstitialRetryAttempt = 0;
    };
    cb.onLoadFailed = [this](const std::string&, const med::ErrorInfo& e) {
        world().logger().log(errorText("Interstitial failed to load", e));
        // Cleared before the retry is arranged, because LoadInterstitial refuses while the mark is
        // set.
        isInterstitialAdisbeingLoaded = false;
        retryLater(interstitialRetryAttempt, interstitialRetry_, &AdController::LoadInterstitial);
    };
    cb.onDisplayFailed = [this](const std::string&, const med::ErrorInfo& e, const AdInfo&) {
        world().logger().log(errorText("Interstitial failed to display", e));
        OnInterstitialDisplayFailed();
    };
    cb.onDisplayed = [this](const std::string&, const AdInfo&) {
        world().logger().log("-------- Interstitial Display Event --------");
        // fullScreenDisplayed_ is shared by all three full-screen formats. A late display event,
        // after this ad was given up, must not mark another format's ad as displayed.
        if (!isIntersitialOpened) return;
        fullScreenDisplayed_ = true;
        // The guard starts over from the moment of display, so time spent starting the ad does not
        // count against it.
        watchFullScreenAd();
    };
    cb.onHidden = [this](const std::string&, const AdInfo&) { OnInterstitialHidden(); };
    cb.onRevenuePaid = [this](const std::string&, const AdInfo& info) {
        world().logger().log("-------- Interstitial revenue paid --------");
        TrackAdRevenue("Interstitial", info);
    };
    return cb;
}

void AdController::OnInterstitialHidden() {
    // Only the close of the interstitial on screen restarts the capping: a
    // second or stray hidden callback changes nothing.
    if (!isIntersitialOpened) {
        world().logger().warning("AdController: interstitial hidden with none on screen; ignored");
        return;
    }
    world().logger().log("-------- Interstitial dismissed --------");
    // Interstitials and app-open ads cap each other, so the close restarts both capping clocks
    // along with the interstitial's own spacing.
    currentTime_Interstitial = interstitialCappingTime = appOpenCappingTime = now();
    isIntersitialOpened = false;
    LoadInterstitial();
}

void AdController::OnInterstitialDisplayFailed() {
    // Cleared first: fullScreenAdFailed keeps IsAdWasShowing while any full-screen ad is still
    // asked for, and this one would count. No clock is touched, so a failed display does not delay
    // the next interstitial.
    isIntersitialOpened = false;
    fullScreenAdFailed();
    LoadInterstitial();
}

// ---------------------------------------------------------------- rewarded

bool AdController::IsRewardedAdReadyToLoad() const {
    // The ads switch ("ADS_KEY") is not consulted: rewarded ads are the player's choice.
    return !AdsIds::RewardedAdUnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
           isSdkInitialized;
}

void AdController::LoadRewardedAd() {
    if (!IsRewardedAdReadyToLoad()) return;
    auto* s = sdk();
    if (!s) return;
    isRewardedAdisbeingLoaded = true;
    // A load that never reports back must not block rewarded ads for good.
    rewardedLoadReset_.kill();
    // The guard only clears the mark and starts no load itself; the next call of LoadRewardedAd
    // does that.
    rewardedLoadReset_ = after(kRewardedLoadGuardSeconds, [this] { resetRewardedAdisbeingLoaded(); });
    s->loadAd(AdFormat::Rewarded, AdsIds::RewardedAdUnitId());
}

void AdController::resetRewardedAdisbeingLoaded() { isRewardedAdisbeingLoaded = false; }

bool AdController::IsRewardedAdAvailable() const {
    const std::string& id = AdsIds::RewardedAdUnitId();
    auto* s = sdk();
    // AdDelayReward counts from set-up and from each close of a rewarded ad, so even a loaded ad
    // is unavailable until it has passed.
    return !id.empty() && s && s->isAdReady(AdFormat::Rewarded, id) && AdConstants::showRewardedAd &&
           passed(currentTime_Rewarded, AdConstants::AdDelayReward) && isSdkInitialized;
}

void AdController::ShowRewardedAd(std::function<void()> rewardAction, const std::string& adPlacement) {
    // A second tap while the first rewarded ad is starting or up: that ad's
    // reward action and close stay in force.
    if (rewardedInProgress_) {
        world().logger().log("-------- Rewarded ad already showing; request ignored --------");
        return;
    }
    if (FullScreenHeld()) {
        world().logger().log("-------- Not Showing Rewarded: another full-screen ad is showing --------");
        return;
    }
    // Stored only after both refusals above, so a rejected request cannot replace the action of
    // the ad already running.
    gaveRewardAction = std::move(rewardAction);
    // Cleared for each accepted request, so that a reward granted by an earlier ad cannot pay for
    // this one.
    AdConstants::sawRewarded = false;
    if (!IsRewardedAdAvailable()) {
        world().logger().log("-------- Rewarded Ad is not ready yet --------");
        rewardedInProgress_ = false;
        // The player is told at once and the load serves a later request; the stored action does
        // not run when that ad arrives.
        NoAdAvailable();
        LoadRewardedAd();
        return;
    }
    if (auto* analytics = OrvoAnalysisManager::instance()) analytics->AdAnalysis(AdType::REWARDED);
    AdConstants::IsAdWasShowing = true;
    rewardedInProgress_ = true;
    fullScreenDisplayed_ = false;
    watchFullScreenAd();
    sdk()->showAd(AdFormat::Rewarded, AdsIds::RewardedAdUnitId(), adPlacement);
}

void AdController::NoAdAvailable() {
    world().logger().log("-------- No Rewarded Ad Available --------");
    ShowNativeAlert();
    noRewardedVideoMethod.Raise();
}

void AdController::DecideForReward() {
    if (AdConstants::sawRewarded) GaveReward();
    else CancelReward();
}

void AdController::GaveReward() {
    // OnRewardedAdHidden has already restarted the capping clock. What this switch adds is the
    // restart of currentTime_Interstitial, so that adDelay has to pass again as well.
    if (shouldResetIntersititialTimeOnReward) currentTime_Interstitial = interstitialCappingTime = now();
    world().logger().log("-------- Gave Reward --------");
    // Taken out first: the action may start the next rewarded ad.
    if (auto action = std::exchange(gaveRewardAction, nullptr)) action();
}

void AdController::CancelReward() {
    world().logger().log("-------- Reward Skipped --------");
    // Dropped before the event is raised, so a listener that asks for a new rewarded ad does not
    // have its action wiped afterwards.
    gaveRewardAction = nullptr;
    cancelRewardedAdMethod.Raise();
}

void AdController::InitializeRewardedAds() {
    if (!IsRewardedAdReadyToLoad()) return;
    world().logger().log("-------- Initializing Rewarded Ad --------");
    currentTime_Rewarded = now();
    rewardedSubscription_ = subscribe(AdFormat::Rewarded, rewardedCallbacks());
    LoadRewardedAd();
}

void AdController::OnRewardedAdHidden() {
    // Only the first close of the rewarded ad on screen decides the reward.
    if (!rewardedInProgress_) {
        world().logger().warning("AdController: rewarded ad hidden with none on screen; ignored");
        return;
    }
    // Cleared before the reward is decided, since the reward action may ask for another rewarded
    // ad and ShowRewardedAd refuses while this is set.
    rewardedInProgress_ = false;
    world().logger().log("-------- Rewarded ad dismissed --------");
    // appOpenCappingTime is left alone: a rewarded ad holds back interstitials but not app-open
    // ads.
    currentTime_Rewarded = interstitialCappingTime = now();
    DecideForReward();
    LoadRewardedAd();
}

void AdController::OnRewardedAdDisplayFailed() {
    // The reward decision is skipped altogether: the action does not run, and listeners get the
    // no-ad event instead of the cancel event.
    rewardedInProgress_ = false;
    fullScreenAdFailed();
    NoAdAvailable();
    LoadRewardedAd();
}

med::AdCallbacks AdController::rewardedCallbacks() {
    med::AdCallbacks cb;
    cb.onLoaded = [this](const std::string&, const AdInfo&) {
        world().logger().log("-------- Rewarded ad loaded --------");
        isRewardedAdisbeingLoaded = false;
        // The load has answered, so its guard has nothing left to release; LoadRewardedAd arms a
        // new one for each load.
        rewardedLoadReset_.kill();
        rewardedRetryAttempt = 0;
    };
    cb.onLoadFailed = [this](const std::string&, const med::ErrorInfo& e) {
        world().logger().log(errorText("Rewarded ad failed to load", e));
        isRewardedAdisbeingLoaded = false;
        rewardedLoadReset_.kill();
        retryLater(rewardedRetryAttempt, rewardedRetry_, &AdController::LoadRewardedAd);
    };
    cb.onDisplayFailed = [this](const std::string&, const med::ErrorInfo& e, const AdInfo&) {
        world().logger().log(errorText("Rewarded ad failed to display", e));
        OnRewardedAdDisplayFailed();
    };
    cb.onDisplayed = [this](const std::string&, const AdInfo&) {
        world().logger().log("-------- Rewarded ad displayed --------");
        // As with interstitials, a display event for an ad no longer asked for must not touch the
        // shared displayed mark or restart the guard.
        if (!rewardedInProgress_) return;
        fullScreenDisplayed_ = true;
        watchFullScreenAd();
    };
    cb.onHidden = [this](const std::string&, const AdInfo&) { OnRewardedAdHidden(); };
    cb.onClicked = [this](const std::string&, const AdInfo&) { world().logger().log("-------- Rewarded ad clicked --------"); };
    cb.onReceivedReward = [this](const std::string&, const med::Reward&, const AdInfo&) {
        // A reward after the ad closed (or with none showing) earns nothing:
        // the decision was made when it closed.
        if (!rewardedInProgress_) {
            world().logger().warning("AdController: reward with no rewarded ad on screen; ignored");
            return;
        }
        world().logger().log("-------- Rewarded ad received reward --------");
        // Only noted here. DecideForReward reads it at the close, so a reward reported and then
        // followed by a lost close is still paid when the guard stands in for that close.
        AdConstants::sawRewarded = true;
    };
    cb.onRevenuePaid = [this](const std::string&, const AdInfo& info) {
        world().logger().log("-------- Rewarded ad revenue paid --------");
        TrackAdRevenue("Rewarded", info);
    };
    return cb;
}

}  // namespace parkour
