#include "analytics/register_analytics.hpp"

#include "ads/policy/ad_constants.hpp"
#include "analytics/analytics_manager.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "analytics/orvo_session_analytics_manager.hpp"
#include "analytics/tenjin_sdk_initializer.hpp"
#include "engine/scene/type_registry.hpp"

namespace parkour {

void registerAnalyticsTypes(engine::TypeRegistry& types) {
    types.enumeration<AnalyticsType>("AnalyticsType", {{"ENGINE", AnalyticsType::ENGINE},
                                                       {"FIREBASE", AnalyticsType::FIREBASE},
                                                       {"FACEBOOK", AnalyticsType::FACEBOOK},
                                                       {"NONE", AnalyticsType::NONE},
                                                       {"FIREBASE_AND_GAMEANALYTICS",
                                                        AnalyticsType::FIREBASE_AND_GAMEANALYTICS}});
    types.component<OrvoAnalysisManager>("OrvoAnalysisManager")
        .field("adController", &OrvoAnalysisManager::adController)
        .field("analyticsType", &OrvoAnalysisManager::analyticsType)
        .field("OnFirebaseInitialized", &OrvoAnalysisManager::OnFirebaseInitialized)
        .field("OnRemoteConfigInitialized", &OrvoAnalysisManager::OnRemoteConfigInitialized)
        .field("sendAnalytics", &OrvoAnalysisManager::sendAnalytics)
        .method("CustomEvent", &OrvoAnalysisManager::CustomEvent)
        .method("FetchFireBase", &OrvoAnalysisManager::FetchFireBase)
        .method("InitGameAnalytics", &OrvoAnalysisManager::InitGameAnalytics);
    types.component<OrvoRemoteConfig>("OrvoRemoteConfig");
    using S = OrvoSessionAnalyticsManager;
    types.component<S>("OrvoSessionAnalyticsManager")
        .field("for1minutes", &S::for1minutes)
        .field("for2minutes", &S::for2minutes)
        .field("for3minutes", &S::for3minutes)
        .field("for4minutes", &S::for4minutes)
        .field("for5minutes", &S::for5minutes)
        .field("for10minutes", &S::for10minutes)
        .field("for15inutes", &S::for15inutes)
        .field("for20inutes", &S::for20inutes)
        .field("for25inutes", &S::for25inutes)
        .field("for30inutes", &S::for30inutes)
        .field("for35inutes", &S::for35inutes)
        .field("for40inutes", &S::for40inutes)
        .field("for45inutes", &S::for45inutes)
        .field("for50inutes", &S::for50inutes)
        .field("currentMinutes", &S::currentMinutes);
    types.component<TenjinSdkInitializer>("TenjinSdkInitializer").method("TenjinConnect", &TenjinSdkInitializer::TenjinConnect);
    using A = AnalyticsManager;
    types.component<A>("AnalyticsManager")
        .field("TimeSpentAnalytics", &A::TimeSpentAnalytics)
        .method("MoreGamesQuit", &A::MoreGamesQuit)
        .method("MoreGamesCancel", &A::MoreGamesCancel)
        .method("MoreGamesMore", &A::MoreGamesMore)
        .method("PrivacyPolicyConsentYes", &A::PrivacyPolicyConsentYes)
        .method("PrivacyPolicyConsentNo", &A::PrivacyPolicyConsentNo)
        .method("PrivacyPolicyDocumentReading", &A::PrivacyPolicyDocumentReading)
        .method("HouseAdsNameEvent", &A::HouseAdsNameEvent)
        .method("adsServed", &A::adsServed)
        .method("rateus", &A::rateus)
        .method("moregames", &A::moregames)
        .method("MatchesWon", &A::MatchesWon)
        .method("MatchesLoss", &A::MatchesLoss);
}

void resetServiceStatics() {
    AdConstants::Reset();
    OrvoRemoteConfig::ResetToDefaults();
}

}  // namespace parkour
