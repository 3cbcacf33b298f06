#pragma once
// The mediation controller: drives the mediation SDK for the standard banner,
// the MREC, interstitial, rewarded and app-open ads, with their capping,
// spacing, retries and revenue reports. One per process, placed in the first
// scene; it survives scene loads and is started by the ads start-up routine
// once the remote values are in.
//
// Split by concern: ad_controller.cpp (creation, start-up, SDK initialised,
// retries, revenue, alert, rate prompt, relays, pause and resume),
// ad_controller_views.cpp (banner and MREC), ad_controller_fullscreen.cpp
// (interstitial and rewarded), ad_controller_app_open.cpp.
//
// Every SDK callback is checked against the state it belongs to: a hidden
// callback with no ad of that format on screen, a second hidden, or a reward
// after the ad closed changes nothing, so a reward runs at most once and
// only for a rewarded ad that completed.

#include <functional>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "ads/layer/ad_event.hpp"
#include "ads/policy/ad_kinds.hpp"
#include "ads/policy/ad_layer_start.hpp"
#include "ads/layer/ad_timing.hpp"
#include "engine/core/static_state.hpp"
#include "engine/sdk/ad_common/subscription.hpp"
#include "engine/sdk/mediation/mediation_types.hpp"
#include "engine/sdk/remote_config.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine::sdk::mediation {
class MediationSdk;
struct AdCallbacks;
}  // namespace engine::sdk::mediation

namespace parkour {

class InappReviewManager;

class AdController : public AdLayerStart {
public:
    using AdType = parkour::AdType;
    using BannerAdTypes = parkour::BannerAdTypes;
    using AdViewPosition = engine::sdk::mediation::AdViewPosition;
    using AdInfo = engine::sdk::mediation::AdInfo;
    enum class AdStatus { Test = 0, Live = 1 };
    enum class CustomMrecPos { Top = 0, Bottom = 1 };

    // ---- scene-authored configuration, in declaration order
    AdStatus adStatus = AdStatus::Test;
    bool useBannerAd = true;
    bool isSmartBanner = false;
    bool isAdaptiveBanner = false;
    bool showBannerOnIntialization = false;
    bool shouldHaveBannerBg = false;
    AdViewPosition bannerPosition = AdViewPosition::BottomCenter;
    bool customMrecPosition = false;
    AdViewPosition NativeBannerPos = AdViewPosition::BottomCenter;
    CustomMrecPos MrecPosition = CustomMrecPos::Top;
    bool useBannerHeightForMrecOffset = false;
    float mrecOffset = 70;  // density-independent pixels
    bool shouldResetIntersititialTimeOnReward = false;
    bool dontDestroyOnLoad = true;

    // ---- runtime state
    bool showMaxOpenAdOnSplashSecondTime = false;
    bool isSdkInitialized = false;
    int bannerRetryAttempt = 0, mRecRetryAttempt = 0, interstitialRetryAttempt = 0, rewardedRetryAttempt = 0,
        appOpenRetryAttempt = 0;
    AdTime currentTime_Interstitial, currentTime_Rewarded, currentTime_AppOpenAd;
    AdTime appOpenCappingTime, interstitialCappingTime;
    bool isBannerAdShowing = false, isMRECBannerAdShowing = false;
    bool isBannerAdisbeingLoaded = false, isMRECBannerAdisbeingLoaded = false, isInterstitialAdisbeingLoaded = false,
         isRewardedAdisbeingLoaded = false, isAppOpenAdisbeingLoaded = false;
    bool isIntersitialOpened = false;
    engine::Handle<InappReviewManager> iapInstance;
    int appOpenSplashCall = 0;
    std::string mrecPlacement;

    // ---- statics
    static inline engine::Handle<AdController> instance;
    // The registered controller; logs an error and gives nullptr when there is none.
    static AdController* Instance();
    // True while an MREC show request is in force (cleared by every hide request).
    static inline bool showMrecAfterAppOpen = false;
    // The reward action of the rewarded ad in progress.
    static inline std::function<void()> gaveRewardAction;

    static inline AdEvent<> maxSdkInitializationAddition;
    static inline AdEvent<> reviewDialogMethod;
    static inline AdEvent<> noRewardedVideoMethod;
    static inline AdEvent<> cancelRewardedAdMethod;
    static inline AdEvent<const std::map<std::string, engine::sdk::ConfigValue>&> onFirebaseRemoteConfigSuccess;
    static inline AdEvent<bool> updateGameSoundMethod;
    // Offered to subscribers; the controller never raises them.
    static inline AdEvent<> bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod, nativeBannerLoadingFailedMethod,
        nativeBannerShowMethod, rewardedAdLoadMethod, rewardedAdLoadFailedMethod, rewardedAdShowingMethod,
        rewardedAdShowingFailedMethod;

    // ---- lifecycle
    void awake() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    // The editing aid: tags the object's name while adStatus is Test.
    void OnValidate();

    // ---- start-up and services (ad_controller.cpp)
    void StartAdController() override;
    // Ads switched off: the standard banner is hidden (DestroyBannerAd hides, it destroys nothing).
    void OnAdsDisabled() override { DestroyBannerAd(BannerAdTypes::BANNER); }
    void TrackAdRevenue(const std::string& adString, const AdInfo& adInfo);
    void ShowNativeAlert();
    void PromptRateMenu(bool ratePopUp);
    void UpdateGameSound(bool status);
    void OnFirebaseCompleteFetching(const std::map<std::string, engine::sdk::ConfigValue>& fetchValue);

    // ---- full-screen requests by type (ad_controller_fullscreen.cpp)
    void ShowAd(AdType type, const std::string& adPlacement, std::function<void()> rewardAction);
    void LoadAd(AdType type);

    // ---- banner and MREC (ad_controller_views.cpp)
    void ShowBannerAd(BannerAdTypes type, const std::string& placement);
    void HideBannerAd(BannerAdTypes type);
    void DestroyBannerAd(BannerAdTypes type);
    bool IsBannerAdReadyToLoad() const;
    void LoadBanner();
    void ShowBanner(const std::string& placement);
    void HideBanner();
    void ToggleBannerVisibility(bool show);
    bool IsBannerAdAvailable() const;
    void ShowMRec(const std::string& placement);
    void HideMRec();
    void LoadMRec();
    void ToggleMRecVisibility(bool show);
    bool IsMRecBannerAdAvailable() const;
    bool IsMRecBannerAdReadToLoad() const;
    // Where the computed MREC goes, in density-independent pixels from the top left.
    glm::vec2 CustomMrecPosition() const;
    // Around an app-open ad of either SDK: the MREC steps aside and comes back.
    static void HideMrecForAppOpen();
    static void ShowMrecAfterAppOpen();

    // ---- interstitial and rewarded (ad_controller_fullscreen.cpp)
    bool IsInterstitialReadyToLoad() const;
    void LoadInterstitial();
    bool IsInterstitialAdAvailable() const;
    bool IsInterTimeComplete() const;
    void ShowInterstitial(const std::string& adPlacement);
    bool IsRewardedAdReadyToLoad() const;
    void LoadRewardedAd();
    void resetRewardedAdisbeingLoaded();
    bool IsRewardedAdAvailable() const;
    void ShowRewardedAd(std::function<void()> rewardAction, const std::string& adPlacement);
    void NoAdAvailable();
    void DecideForReward();
    void GaveReward();
    void CancelReward();

    // ---- app-open (ad_controller_app_open.cpp)
    bool IsAppOpenAdReadyToLoad() const;
    void reloadAppOpen();
    bool IsAppOpenAdAvailable() const;
    void ShowAppLovinAppOpen(const std::string& placement);
    // A full-screen ad of this controller (interstitial, rewarded, app-open)
    // has been asked for and has not closed or failed yet: it counts as
    // showing from the request on, whatever the SDK has reported so far.
    bool FullScreenAdAskedFor() const;
    // Any full-screen ad, this controller's or the direct network's app-open ad.
    static bool AnyFullScreenAdAskedFor();
    // A full-screen ad holds the screen against a new rewarded or interstitial
    // request: this controller's asked for, or the direct app-open ad up. A
    // direct app-open still queued yields to the new request instead.
    bool FullScreenHeld() const;
    // A full-screen ad whose hidden or failed callback never comes would hold
    // the screen for the rest of the run. Once it has had this much play
    // (real time with frames running: none run while an ad is up) since its
    // request, its display or the return to the game, it counts as closed
    // when it had come on screen, as failed when it never did, with a
    // warning saying so.
    static constexpr double kFullScreenCloseGuardSeconds = 10;

private:
    engine::sdk::mediation::MediationSdk* sdk() const;
    AdTime now() const;
    bool passed(const AdTime& start, double seconds) const;
    // A delayed call on real time that dies with the controller.
    engine::TweenHandle after(double seconds, std::function<void()> fn);
    // Counts a failed load and schedules `load` by the doubling rule, unless
    // a retry of that format is already waiting in `pending`: one retry chain
    // per format, however many requests failed meanwhile.
    void retryLater(int& attempt, engine::TweenHandle& pending, void (AdController::*load)());
    // An app-open load unless one is on its way (the in-flight mark set).
    void loadAppOpenOnce();
    engine::sdk::Subscription subscribe(engine::sdk::mediation::AdFormat format,
                                        engine::sdk::mediation::AdCallbacks callbacks);

    void OnSdkInitialized();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void CreateMrecAtCustomPos();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeAppOpenAds();

    engine::sdk::mediation::AdCallbacks bannerCallbacks();
    engine::sdk::mediation::AdCallbacks mrecCallbacks();
    engine::sdk::mediation::AdCallbacks interstitialCallbacks();
    engine::sdk::mediation::AdCallbacks rewardedCallbacks();
    engine::sdk::mediation::AdCallbacks appOpenCallbacks();
    // The closes and display failures, from the SDK's callbacks or the guard.
    void OnInterstitialHidden();
    void OnInterstitialDisplayFailed();
    void OnRewardedAdHidden();
    void OnRewardedAdDisplayFailed();
    void OnAppOpenHidden();
    void OnAppOpenDisplayFailed();
    // (Re)starts the close guard of the full-screen ad asked for.
    void watchFullScreenAd();
    void giveUpOnFullScreenAd();

    engine::sdk::Subscription initSubscription_, bannerSubscription_, mrecSubscription_, interstitialSubscription_,
        rewardedSubscription_, appOpenSubscription_;
    engine::TweenHandle rewardedLoadReset_;
    engine::TweenHandle bannerRetry_, interstitialRetry_, rewardedRetry_, appOpenRetry_;
    engine::TweenHandle fullScreenGuard_;
    // StartAdController ran: a second start-up (a later fetch outcome) would
    // read "AppOpenSplash" as a later run's and create every view again.
    bool started_ = false;
    // A rewarded ad was shown and has not closed or failed yet: only its first
    // hidden callback decides the reward, and only a reward before that counts.
    bool rewardedInProgress_ = false;
    // The mediation app-open ad was shown and has not closed or failed yet.
    bool appOpenInProgress_ = false;
    // The full-screen ad asked for has reported it is on screen: a return to
    // the app now is the return from it, which uses up IsAdWasShowing.
    bool fullScreenDisplayed_ = false;
    // A display failure: the ad never came, so the next return may get its
    // app-open ad, unless another full-screen ad is still asked for.
    void fullScreenAdFailed();
    PARKOUR_STATICS(AdController, instance, showMrecAfterAppOpen, gaveRewardAction, maxSdkInitializationAddition,
                    reviewDialogMethod, noRewardedVideoMethod, cancelRewardedAdMethod, onFirebaseRemoteConfigSuccess,
                    updateGameSoundMethod, bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod,
                    nativeBannerLoadingFailedMethod, nativeBannerShowMethod, rewardedAdLoadMethod,
                    rewardedAdLoadFailedMethod, rewardedAdShowingMethod, rewardedAdShowingFailedMethod);
};

}  // namespace parkour
