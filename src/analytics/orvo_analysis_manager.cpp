/*
 * Brings up analytics, then remote configuration, then advertising, as a chain of asynchronous
 * steps. start() launches firebaseAnalysis, whose closing event triggers the fetch; FetchComplete
 * sorts the outcome and leads on to startAds, on success by way of activationStep. Callbacks hold
 * a handle to the manager and test it, because they may run after it is gone. The reporting
 * methods share the sendAnalytics flag, which finishAnalyticsStartup raises once the dependency
 * check has succeeded.
 */
#include "analytics/orvo_analysis_manager.hpp"

#include <exception>
#include <optional>

#include "ads/policy/ad_constants.hpp"
#include "ads/policy/device_settings_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/core/calendar.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/sdk/sdk_services.hpp"

namespace parkour {

using engine::sdk::ConsentStatus;
using engine::sdk::ConsentType;
using engine::sdk::DependencyStatus;
using engine::sdk::FetchFailureReason;
using engine::sdk::LastFetchStatus;

namespace {

// Fetch and throttle times as UTC text ("2026-01-01T09:00:05Z").
std::string timeText(std::int64_t unixSeconds) {
    return engine::calendar::isoText(engine::calendar::fromUnixSeconds(unixSeconds), 0);
}

// A null result means that the kind is not reported, and AdAnalysis then sends nothing. This holds
// for IDLE_NATIVE and for a number outside the enumeration, which falls through to the last
// return.
const char* bannerKind(BannerAdTypes t) {
    switch (t) {
        case BannerAdTypes::BANNER: return "ad_banner";
        case BannerAdTypes::ADAPTIVE: return "ad_adaptive_banner";
        case BannerAdTypes::NATIVE: return "ad_native";
        case BannerAdTypes::IDLE_NATIVE: return nullptr;
    }
    return nullptr;
}

// These texts are sent as event values, so changing one separates new reports from those already
// collected under the old text.
const char* fullScreenKind(AdType t) {
    switch (t) {
        case AdType::STATIC: return "ad_static";
        case AdType::INTERSTITIAL: return "ad_interstitial";
        case AdType::REWARDED: return "ad_rewarded";
        case AdType::REWARDED_INTERSTITIAL: return "ad_rewarded_interstitial";
        case AdType::NO_AD: return "ad_no_reward";
        case AdType::OPEN_AD: return "ad_app_open";
        case AdType::OPEN_AD_MAX: return "ad_app_open_max";
        case AdType::INTERSTITIAL_LIMITED: return "ad_limited_interstitial";
    }
    return nullptr;
}

}  // namespace

OrvoAnalysisManager* OrvoAnalysisManager::instance() {
    if (!Instance)
        engine::logger().warning(
            "OrvoAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
    return Instance.get();
}

// The first manager to awake keeps the role. A later one destroys its whole game object, not just
// this component, and leaves Instance pointing at the first.
void OrvoAnalysisManager::awake() {
    if (Instance && Instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    Instance = this;
}

void OrvoAnalysisManager::start() {
    if (Instance.get() != this) return;  // a duplicate on its way out
    engine::Handle<OrvoAnalysisManager> self(this);
    // Added before the routine starts: if beginAnalyticsStartup throws, firebaseAnalysis raises
    // this event without waiting for anything, and a listener added afterwards could miss it.
    OnFirebaseInitialized.addListener([self] {
        if (self) self->FetchFireBase();
    });
    startRoutine(firebaseAnalysis());
    SetupPluginRemoteData();
}

// An id of zero means that nothing was subscribed, as with a duplicate manager or after a failed
// dependency check, so only ids that were really handed out are given back.
void OrvoAnalysisManager::onDestroy() {
    auto& messaging = *world().sdk().messaging;
    if (tokenSubscription_) messaging.unsubscribe(tokenSubscription_);
    if (messageSubscription_) messaging.unsubscribe(messageSubscription_);
}

// The closing event says that the start-up attempt is over, not that it worked; sendAnalytics
// tells the two apart. The wait polls the task, so the game keeps running while the dependencies
// are checked.
engine::Routine OrvoAnalysisManager::firebaseAnalysis() {
    // The start-up's failures are not reported; the fetch runs in any case.
    std::optional<engine::sdk::Task<DependencyStatus>> check;
    // If this throws, check stays empty and both the wait and the finishing step are skipped.
    try {
        check = beginAnalyticsStartup();
    } catch (...) {
    }
    if (check) {
        const engine::sdk::Task<DependencyStatus> task = *check;
        // A named awaiter: g++ 12 destroys a lambda temporary inside a co_await twice.
        engine::WaitUntil done([task] { return task.isCompleted(); });
        co_await done;
        try {
            finishAnalyticsStartup(task);
        } catch (...) {
        }
    }
    OnFirebaseInitialized.invoke();
}

// Consent is handed over before the dependency check begins. An exception from either call travels
// up to firebaseAnalysis, which carries on to the fetch.
engine::sdk::Task<DependencyStatus> OrvoAnalysisManager::beginAnalyticsStartup() {
    auto& sdk = world().sdk();
    sdk.analytics->setConsent({{ConsentType::AdStorage, ConsentStatus::Granted},
                               {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
                               {ConsentType::AdUserData, ConsentStatus::Granted},
                               {ConsentType::AdPersonalization, ConsentStatus::Granted}});
    world().logger().log("Checking Dependencies");
    return sdk.analytics->checkAndFixDependenciesAsync();
}

void OrvoAnalysisManager::finishAnalyticsStartup(const engine::sdk::Task<DependencyStatus>& check) {
    auto& sdk = world().sdk();
    // Switched on ahead of the test below, so crash collection is requested even when the
    // dependency check has failed.
    sdk.crashReporter->setCrashCollectionEnabled(true);
    // The success test has to come first: || stops there for a faulted or cancelled task, so
    // result() is read only from a task that has one.
    if (!check.isCompletedSuccessfully() || check.result() != DependencyStatus::Available) {
        world().logger().log("=================> Firebase Initialization Failed =================>");
        return;
    }
    sdk.analytics->getDefaultApp();
    // Set before the messaging subscriptions, so an exception from those, swallowed in
    // firebaseAnalysis, does not keep reporting switched off.
    sendAnalytics = true;
    engine::Handle<OrvoAnalysisManager> self(this);
    tokenSubscription_ = sdk.messaging->subscribeTokenReceived([self](const std::string& token) {
        if (self) self->OnTokenReceived(token);
    });
    messageSubscription_ = sdk.messaging->subscribeMessageReceived([self](const engine::sdk::MessagingMessage& m) {
        if (self) self->OnMessageReceived(m);
    });
    world().logger().log("=================> Firebase Initialized Successfully =================>");
}

void OrvoAnalysisManager::OnTokenReceived(const std::string&) {
    // The token identifies the device to the messaging service: never logged.
    world().logger().log("Received Registration Token: ");
}

// The notification and the data pairs are tested separately, since a message may bring either,
// both or neither.
void OrvoAnalysisManager::OnMessageReceived(const engine::sdk::MessagingMessage& m) {
    auto& log = world().logger();
    log.log("Received a new message");
    if (m.notification) {
        log.log("Title: " + m.notification->title);
        log.log("Body: " + m.notification->body);
    }
    if (!m.data.empty()) {
        log.log("Message data:");
        for (const auto& [k, v] : m.data) log.log(k + ": " + v);
    }
}

// Exceptions from the service are logged and go no further, so callers in the game need no guard
// of their own around a report.
void OrvoAnalysisManager::CustomEvent(const std::string& eventName) {
    if (!sendAnalytics) return;
    try {
        world().logger().log("Orvo_Firebase_" + eventName);
        world().sdk().analytics->logEvent(eventName);
    } catch (const std::exception& e) {
        world().logger().error(e.what());
    } catch (...) {
        world().logger().error("CustomEvent " + eventName + ": unknown exception");
    }
}

void OrvoAnalysisManager::AdAnalysis(BannerAdTypes adType) {
    if (!sendAnalytics) return;
    if (const char* kind = bannerKind(adType)) AdAnalysis(std::string_view(kind));
}

void OrvoAnalysisManager::AdAnalysis(AdType adType) {
    if (!sendAnalytics) return;
    if (const char* kind = fullScreenKind(adType)) AdAnalysis(std::string_view(kind));
}

// Both public overloads end here after turning their enumerator into text. Only ENGINE sends: NONE
// logs a line, and the remaining types, including the default FIREBASE, return silently.
void OrvoAnalysisManager::AdAnalysis(std::string_view adKind) {
    if (!sendAnalytics) return;
    if (analyticsType == AnalyticsType::NONE) {
        world().logger().log("No analytics sent");
        return;
    }
    if (analyticsType != AnalyticsType::ENGINE) return;
    // The app version is the parameter name and the ad kind its value, so version 1.4 showing a
    // rewarded ad sends the pair "1.4", "ad_rewarded".
    world().sdk().engineAnalytics->customEvent("Ads_Analysis", {{world().device().appVersion(), std::string(adKind)}});
}

// Sends under FIREBASE only, while AdAnalysis sends under ENGINE only, so a single analyticsType
// never produces both reports. The first argument is not used.
void OrvoAnalysisManager::PaidAdAnalytics(const std::string&, const engine::sdk::mediation::AdInfo& adInfo) {
    if (!sendAnalytics) return;
    if (analyticsType == AnalyticsType::NONE) {
        world().logger().log("No analytics sent");
        return;
    }
    if (analyticsType != AnalyticsType::FIREBASE) return;
    const std::vector<engine::sdk::Parameter> params = {
        {"ad_platform", std::string("AppLovin")}, {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitIdentifier}, {"ad_format", adInfo.adFormat},
        {"value", adInfo.revenue},                {"currency", std::string("USD")},
    };
    world().sdk().analytics->logEvent("ad_impression", params);
    std::string text = "ad_impression";
    for (const auto& p : params) {
        text += " " + p.name + "=";
        // A parameter that is not a string is taken to be a double, and std::get throws for any
        // other type, so an integer added to the list needs its own branch. std::to_string keeps
        // six decimals: a revenue of 0.0000004 is logged as 0.000000, while the event carries the
        // unrounded number.
        if (auto* s = std::get_if<std::string>(&p.value)) text += *s;
        else text += std::to_string(std::get<double>(p.value));
    }
    world().logger().log(text);
}

// ---------------------------------------------------------------- remote configuration

void OrvoAnalysisManager::FetchFireBase() {
    world().logger().log("FetchFireBase Start");
    // This guards only the launch of the fetch. A fetch that fails later does not throw here but
    // reaches FetchComplete as a faulted task.
    try {
        FetchDataAsync();
    } catch (const std::exception& e) {
        world().logger().log(e.what());
    } catch (...) {
        world().logger().log("FetchFireBase: unknown exception");
    }
}

// The continuation is attached before the task is returned, so a caller may drop the result, as
// FetchFireBase does, and FetchComplete still runs. It is asked for on the main thread because it
// raises events and starts routines.
engine::sdk::Task<> OrvoAnalysisManager::FetchDataAsync() {
    auto task = world().sdk().remoteConfig->fetchAsync(0);
    engine::Handle<OrvoAnalysisManager> self(this);
    task.continueWithOnMainThread([self](const engine::sdk::Task<>& t) {
        if (self) self->FetchComplete(t);
    });
    return task;
}

// The task itself only picks the log text; what happens next depends on lastFetchStatus. Each
// branch leads to startAds, so advertising does not depend on remote values having arrived.
// Success and Failure also raise OnRemoteConfigInitialized, while Pending and the default branch
// do not.
void OrvoAnalysisManager::FetchComplete(const engine::sdk::Task<>& fetchTask) {
    auto& log = world().logger();
    try {
        // Cancelled and faulted are asked first, because a task that ended badly can count as
        // completed too and would be logged as a success.
        if (fetchTask.isCanceled())
            log.log("Fetch canceled.");
        else if (fetchTask.isFaulted())
            log.log("Fetch encountered an error.");
        else if (fetchTask.isCompleted())
            log.log("Fetch completed successfully!");

        auto& rc = *world().sdk().remoteConfig;
        const engine::sdk::ConfigInfo info = rc.info();
        switch (info.lastFetchStatus) {
            case LastFetchStatus::Success: {
                engine::Handle<OrvoAnalysisManager> self(this);
                // info is captured by value, since the local is gone by the time activation ends.
                // The activation's own result is ignored, so the step runs whether or not it
                // reported true.
                rc.activateAsync().continueWithOnMainThread([self, info](const engine::sdk::Task<bool>&) {
                    if (self) self->activationStep(info);
                });
                break;
            }
            case LastFetchStatus::Failure:
                // Listeners are told even though the fetch failed, so they can go on with the
                // values they already have.
                log.log(AdConstants::Colorize("Firebase Local Json Activated", "Red", true));
                OnRemoteConfigInitialized.invoke();
                startAds();
                if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                    log.log("Fetch throttled until " + timeText(info.throttledEndTime));
                else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                    log.log("Fetch failed for unknown reason");
                break;
            case LastFetchStatus::Pending:
                log.log("Latest Fetch call still pending.");
                startAds();
                break;
            default:
                startAds();
                break;
        }
    } catch (const std::exception& e) {
        log.log(e.what());
        startAds();
    } catch (...) {
        log.log("FetchComplete: unknown exception");
        startAds();
    }
}

// The order matters: the remote variables are refreshed before the event, so its listeners see the
// new values, and advertising is started after both.
void OrvoAnalysisManager::activationStep(const engine::sdk::ConfigInfo& info) {
    world().logger().log("Remote data loaded and ready (last fetch time " + timeText(info.fetchTime) + ").");
    OnRemoteDataFetched();
    OrvoRemoteConfig::FetchRemoteVariables();
    OnRemoteConfigInitialized.invoke();
    startAds();
}

void OrvoAnalysisManager::OnRemoteDataFetched() {
    world().logger().log(AdConstants::Colorize("Custom Firebase Fetched", "Green", true));
}

void OrvoAnalysisManager::startAds() { startRoutine(StartAdsInitilization()); }

engine::Routine OrvoAnalysisManager::StartAdsInitilization() {
    // A controller assigned in the scene is kept. Otherwise the one found on this object is stored
    // in the field, and a later run finds it there.
    if (!adController) adController = gameObject().getComponent<AdLayerStart>();
    // The direct network is optional and is initialised before the pause, so it does not share the
    // controller's one-second delay.
    if (auto* direct = DirectNetworkStart::registered.get()) direct->Init();
    // Real time: the game's time scale does not hold advertising back.
    co_await engine::WaitForSecondsRealtime(1.0);
    // Tested after the pause rather than before it, because the controller may disappear during
    // that second.
    if (adController)
        adController->StartAdController();
    else
        world().logger().warning("Ads start-up: no ad controller on \"" + gameObject().name() +
                                 "\" or in its adController field; advertising stays off");
}

namespace {

// Text that cannot be written as JSON (not UTF-8) gives no default at all, which
// the start-up reports as a formatting failure instead of throwing out of it.
template <class T>
std::string serialisedOrEmpty(const T& value) {
    try {
        return toJson(value).dump();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

}  // namespace

// Works only with a DeviceSettingsManager on the same object whose _adsSettings is already set
// when start() runs. Otherwise it returns early and both descriptors stay as they were, with no
// name or listener added.
void OrvoAnalysisManager::SetupPluginRemoteData() {
    auto* tiers = gameObject().getComponent<DeviceSettingsManager>();
    if (!tiers || !tiers->_adsSettings) return;
    auto& log = world().logger();
    engine::Handle<OrvoAnalysisManager> self(this);

    // Starting from a blank descriptor makes a repeated call replace the earlier setup, so the
    // handler is not registered twice. Listeners added from elsewhere before the call are lost
    // with it.
    remote_adsSettings = FirebaseRemoteData{};
    remote_adsSettings.name = "Device_Settings";
    remote_adsSettings.type = FirebaseRemoteData::DataType::JSON;
    remote_adsSettings.DefaultValue_Json = serialisedOrEmpty(tiers->_adsSettings->deviceSettings);
    remote_adsSettings.onFetched = {[self](const FirebaseRemoteData& d) {
        if (self) self->OnFetchAdsSettings(d);
    }};
    // Empty text can only come from the catch in serialisedOrEmpty, since even an empty JSON
    // object is written as "{}".
    if (remote_adsSettings.DefaultValue_Json.empty())
        log.error("Json Devices Formatting Failed");
    else
        log.log("Defaul Device Json Settings " + remote_adsSettings.DefaultValue_Json);

    remote_LowEndDevices = FirebaseRemoteData{};
    remote_LowEndDevices.name = "LowEndDevices";
    remote_LowEndDevices.type = FirebaseRemoteData::DataType::JSON;
    remote_LowEndDevices.DefaultValue_Json = serialisedOrEmpty(tiers->_adsSettings->lowEndDevices);
    remote_LowEndDevices.onFetched = {[self](const FirebaseRemoteData& d) {
        if (self) self->OnFetchLowEndDevicesSettings(d);
    }};
    if (remote_LowEndDevices.DefaultValue_Json.empty())
        log.error("Json Low End Formatting Failed");
    else
        log.log("Defaul Low End Json Settings " + remote_LowEndDevices.DefaultValue_Json);
}

// The text is read from DefaultValue_Json of the descriptor passed in, so whoever raises the event
// must have put the value there first.
void OrvoAnalysisManager::OnFetchAdsSettings(const FirebaseRemoteData& data) {
    world().logger().log(
        AdConstants::Colorize("Android Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
    // The text is only stored here. It takes effect when ApplyDeviceSettings next runs and parses
    // it, so text arriving after that call changes no switches by itself.
    if (auto* tiers = gameObject().getComponent<DeviceSettingsManager>()) tiers->deviceSettingsJson = data.DefaultValue_Json;
}

void OrvoAnalysisManager::OnFetchLowEndDevicesSettings(const FirebaseRemoteData& data) {
    world().logger().log(AdConstants::Colorize(
        "Low End Devices Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
}

}  // namespace parkour
