// The controller's creation, start-up, the SDK-initialised order, retries,
// revenue hand-off, the small services and pause/resume.
#include "ads/layer/ad_controller.hpp"

#include "ads/policy/ad_constants.hpp"
#include "ads/policy/device_settings_manager.hpp"
#include "ads/layer/inapp_review_manager.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/device.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"
#include "platform/dialogs/native_popups.hpp"

namespace parkour {

namespace med = engine::sdk::mediation;

namespace {
constexpr const char* kAppOpenSplashKey = "AppOpenSplash";
constexpr std::string_view kTestSuffix = "(** Test ADs **)";
}  // namespace

AdController* AdController::Instance() {
    if (!instance)
        engine::logger().error("AdController instance is null. Make sure the instance is initialized before accessing it.");
    return instance.get();
}

// ---------------------------------------------------------------- helpers

med::MediationSdk* AdController::sdk() const { return world().adSdks().mediation.get(); }

AdTime AdController::now() const { return AdTime::Now(world().time()); }

bool AdController::passed(const AdTime& start, double seconds) const { return start.HasPassed(world().time(), seconds); }

engine::TweenHandle AdController::after(double seconds, std::function<void()> fn) {
    // Tied to the controller: once it is destroyed the call never runs.
    return world().tweens().delayedCall(seconds, std::move(fn)).setTarget(engine::Handle<engine::Object>(this));
}

void AdController::retryLater(int& attempt, engine::TweenHandle& pending, void (AdController::*load)()) {
    // During an outage every show request's own load fails too; each starting
    // a chain of its own would multiply the loads the network sees.
    if (pending.isActive()) return;
    ++attempt;
    pending = after(RetryDelaySeconds(attempt), [this, load] { (this->*load)(); });
}

engine::sdk::Subscription AdController::subscribe(med::AdFormat format, med::AdCallbacks callbacks) {
    auto* s = sdk();
    return s ? s->subscribe(format, std::move(callbacks)) : engine::sdk::Subscription{};
}

// ---------------------------------------------------------------- creation

void AdController::awake() {
    auto& log = world().logger();
    log.log("ID: " + world().device().deviceUniqueIdentifier());
    // From here on only warnings and errors pass, until the remote log switch
    // opens the filter again on a listed test device.
    log.setFilter(engine::LogLevel::Warning);
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
    } else {
        instance = this;
        registered = this;
        if (dontDestroyOnLoad) world().dontDestroyOnLoad(&gameObject());
    }
    // A duplicate on its way out still passes the consent on and counts the app start.
    if (auto* s = sdk()) {
        s->setHasUserConsent(true);
        s->setDoNotSell(false);
    }
    AdConstants::CountGameSession();
}

void AdController::onDestroy() {
    // The SDK's callbacks go with the controller, every format's: a callback
    // that comes later reaches nobody.
    for (auto* s : {&initSubscription_, &bannerSubscription_, &mrecSubscription_, &interstitialSubscription_,
                    &rewardedSubscription_, &appOpenSubscription_})
        s->reset();
}

void AdController::OnValidate() {
    std::string name = gameObject().name();
    if (adStatus == AdStatus::Test) {
        if (name.find(kTestSuffix) == std::string::npos) gameObject().setName(name + std::string(kTestSuffix));
        return;
    }
    for (auto at = name.find(kTestSuffix); at != std::string::npos; at = name.find(kTestSuffix))
        name.erase(at, kTestSuffix.size());
    gameObject().setName(name);
}

// ---------------------------------------------------------------- start-up

void AdController::StartAdController() {
    if (started_) {
        world().logger().warning("AdController: already started; a second start-up is ignored");
        return;
    }
    started_ = true;
    auto* s = sdk();
    if (s) s->setExtraParameter("disable_all_logs", world().logger().passes(engine::LogLevel::Log) ? "false" : "true");

    auto& prefs = world().prefs();
    appOpenSplashCall = prefs.getInt(kAppOpenSplashKey, 0);
    prefs.setInt(kAppOpenSplashKey, 1);
    showMaxOpenAdOnSplashSecondTime = appOpenSplashCall != 0 || OrvoRemoteConfig::ApOpn_first_time;

    world().device().setKeepScreenOn(true);

    iapInstance = gameObject().getComponent<InappReviewManager>();
    if (!iapInstance) iapInstance = gameObject().addComponent<InappReviewManager>();

    if (auto* tiers = gameObject().getComponent<DeviceSettingsManager>()) tiers->ApplyDeviceSettings();

    if (!s) {
        world().logger().warning("AdController: no mediation SDK is installed; advertising stays off");
        return;
    }
    initSubscription_ = s->onSdkInitialized([this](const med::SdkConfiguration&) { OnSdkInitialized(); });
    s->initializeSdk();
}

void AdController::OnSdkInitialized() {
    isSdkInitialized = true;
    world().logger().log("MAX SDK Initialized");
    InitializeBannerAds();
    InitializeMRecAds();
    // The splash app-open starts loading before the other full-screen formats.
    if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    if (maxSdkInitializationAddition.HasSubscribers()) maxSdkInitializationAddition.Raise();
    auto* s = sdk();
    if (!s) return;  // a listener may have removed the SDK
    if (adStatus == AdStatus::Test) s->showMediationDebugger();
    s->setExtraParameter("pisw", "true");
}

// ---------------------------------------------------------------- services

void AdController::TrackAdRevenue(const std::string& adString, const AdInfo& adInfo) {
    if (auto* analytics = OrvoAnalysisManager::instance()) analytics->PaidAdAnalytics(adString, adInfo);
}

void AdController::ShowNativeAlert() {
    NativePopups::ShowAlert("Try Later", "Ad is Not Available right now.", "OK", [] {});
}

void AdController::PromptRateMenu(bool) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    HideMRec();
    reviewDialogMethod.Raise();
}

void AdController::UpdateGameSound(bool status) {
    world().logger().log(std::string("-------- Game Sound => ") + (status ? "ON" : "OFF") + " --------");
    updateGameSoundMethod.Raise(status);
}

void AdController::OnFirebaseCompleteFetching(const std::map<std::string, engine::sdk::ConfigValue>& fetchValue) {
    onFirebaseRemoteConfigSuccess.Raise(fetchValue);
}

// ---------------------------------------------------------------- pause and resume

void AdController::onApplicationPause(bool paused) {
    if (paused || instance.get() != this) return;
    // Back from the ad (or from a home press before it came): its close
    // should follow now, so the guard counts from here.
    if (FullScreenAdAskedFor()) watchFullScreenAd();
    world().logger().log("=============> Calling App Open Ads <===============");
    ShowAppLovinAppOpen("AppOpenOnResume");
}

}  // namespace parkour
