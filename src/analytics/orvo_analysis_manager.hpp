#pragma once
// The game's analytics entry point. At launch it grants consent, starts the
// analytics service with the crash reporter and the messaging service, then
// hands over to the remote-configuration fetch, whose outcome starts
// advertising. Afterwards it sends custom events, ad-kind events and
// paid-impression events; every report is dropped until the service started.
//
// Scene fields: adController (the mediation controller the ads start-up
// starts; when left out, the one on this object), analyticsType (ENGINE,
// FIREBASE, FACEBOOK, NONE, FIREBASE_AND_GAMEANALYTICS),
// OnFirebaseInitialized and OnRemoteConfigInitialized (event lists).

#include <string>
#include <string_view>

#include "ads/policy/ad_kinds.hpp"
#include "ads/policy/ad_layer_start.hpp"
#include "analytics/fetch_value.hpp"
#include "analytics/firebase_remote_data.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/static_state.hpp"
#include "engine/sdk/analytics_service.hpp"
#include "engine/sdk/mediation/mediation_types.hpp"
#include "engine/sdk/messaging_service.hpp"
#include "engine/sdk/remote_config.hpp"

namespace parkour {

enum class AnalyticsType { ENGINE = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3, FIREBASE_AND_GAMEANALYTICS = 4 };

class OrvoAnalysisManager : public engine::Component {
public:
    static inline engine::Handle<OrvoAnalysisManager> Instance;
    // The registered manager; logs a warning and gives nullptr when there is none.
    static OrvoAnalysisManager* instance();

    engine::Handle<AdLayerStart> adController;
    AnalyticsType analyticsType = AnalyticsType::FIREBASE;
    FirebaseRemoteData remote_adsSettings;
    FirebaseRemoteData remote_LowEndDevices;
    engine::EventList OnFirebaseInitialized;
    engine::EventList OnRemoteConfigInitialized;
    bool sendAnalytics = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Reporting.
    void CustomEvent(const std::string& eventName);
    void AdAnalysis(BannerAdTypes adType);
    void AdAnalysis(AdType adType);
    void PaidAdAnalytics(const std::string& adString, const engine::sdk::mediation::AdInfo& adInfo);
    void InitGameAnalytics() {}
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const engine::sdk::MessagingMessage& message);

    // Remote configuration.
    template <class T>
    static T FetchValue(std::string_view name, T current) {
        return remote_values::fetch(name, current);
    }
    void FetchFireBase();
    engine::sdk::Task<> FetchDataAsync();
    void FetchComplete(const engine::sdk::Task<>& fetchTask);
    void OnRemoteDataFetched();
    void SetupPluginRemoteData();
    void OnFetchAdsSettings(const FirebaseRemoteData& data);
    void OnFetchLowEndDevicesSettings(const FirebaseRemoteData& data);
    engine::Routine StartAdsInitilization();

private:
    engine::Routine firebaseAnalysis();
    engine::sdk::Task<engine::sdk::DependencyStatus> beginAnalyticsStartup();
    void finishAnalyticsStartup(const engine::sdk::Task<engine::sdk::DependencyStatus>& check);
    void AdAnalysis(std::string_view adKind);
    void activationStep(const engine::sdk::ConfigInfo& info);
    void startAds();

    int tokenSubscription_ = 0;
    int messageSubscription_ = 0;
    PARKOUR_STATICS(OrvoAnalysisManager, Instance);
};

}  // namespace parkour
