/*
 * Accepts calls about game and advertising events and drops them: the method bodies are empty, so
 * arguments are neither checked nor kept and the order of calls has no effect. Access to the
 * single instance comes from GenericSingletonClass, which takes this class as its template
 * argument.
 */
#pragma once
// Analytics hooks kept for screens that bind to them; none of them reports
// anything in this game. A self-creating singleton that survives scene loads.

#include <string>

#include "platform/generic_singleton_class.hpp"

namespace parkour {

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
public:
    // The numbers are written out, so adding or reordering enumerators cannot shift a value held
    // elsewhere as an integer: UNLOCK_PLAYER stays 6.
    enum class rewardedstate {
        FREE_COINS = 0,
        EXTRA_LIFE = 1,
        POWER_INCREASE = 2,
        HEALTH_INCREASE = 3,
        UNLOCK_LEVEL = 4,
        NO_VIDEO = 5,
        UNLOCK_PLAYER = 6,
        DOUBLE_COINS = 7,
    };
    enum class levelState { LEVEL_STARTED = 0, LEVEL_ENDED = 1, HIGH_LEVEL_STARTED = 2, HIGH_LEVEL_ENDED = 3, OTHER_MODES = 4 };

    bool TimeSpentAnalytics = true;

    void MoreGamesQuit() {}
    void MoreGamesCancel() {}
    void MoreGamesMore() {}
    void PrivacyPolicyConsentYes() {}
    void PrivacyPolicyConsentNo() {}
    void PrivacyPolicyDocumentReading() {}
    void HouseAdsNameEvent(const std::string&) {}
    void HouseAds_SpecificGameEvent_Click(const std::string&, const std::string&) {}
    void otherads(int) {}
    void adsServed(const std::string&) {}
    void currentVersion() {}
    void GameStartStatus() {}
    void InternetConnection(bool) {}
    void characterUnlock(int) {}
    void characterDeath(int, int) {}
    void miniEvents(const std::string&, const std::string&) {}
    void rewarded_watch(rewardedstate, int, int) {}
    void LevelStatus(levelState, int) {}
    void rateus() {}
    void moregames() {}
    void AdsLoadStatus(const std::string&) {}
    void InHouseLoadStatus(const std::string&) {}
    void languageSelect(const std::string&) {}
    void inAppPurchaseAnalytics(const std::string&, bool) {}
    void AutoFire(const std::string&, bool) {}
    void MatchesWon() {}
    void MatchesLoss() {}
    void NeverAskAgainForRemoveAds() {}
    void crossPromotionAnalysis(const std::string&) {}
    // Overrides a virtual of the base, whose own version therefore does not run by itself for this
    // class; pausing and resuming change nothing here.
    void onApplicationPause(bool) override {}
};

}  // namespace parkour
