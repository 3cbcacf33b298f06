#pragma once
// The static ads facade: the one entry point through which screens ask for
// ads by placement name. It picks the controller that serves each request
// (the mediation controller, or the direct-network controller for the
// standard banner while use_admob_banner is on), puts the optional ad-break
// overlay before an interstitial, and offers two helpers used around ads: a
// custom analytics event and a flight of coins towards a counter.
//
// Every call to the mediation controller is skipped when there is none; a
// rewarded request then grants its reward at once.
//
// Scene field: adBreakPanel (the overlay shown for 1.5 s of real time before
// an interstitial that asks for a break; other screens switch it too).

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/static_state.hpp"

namespace engine {
class RectTransform;
}

namespace parkour {

class AdsManager : public engine::Component {
public:
    static constexpr double kAdBreakSeconds = 1.5;
    static constexpr int kMaxCoins = 20;
    // The coin's template among the game's resources (data/resources/).
    static constexpr const char* kCoinResource = "CoinImage";

    // The first facade; a later one stays alive but is not registered.
    static inline engine::Handle<AdsManager> instance;
    engine::Handle<engine::GameObject> adBreakPanel;

    void awake() override;

    static void ShowBanner();
    static void HideBanner();
    // The mediation banner, whatever the remote flag: the direct-network
    // controllers' fallback.
    static void ShowMaxBanner();
    static void HideMaxBanner();
    static void ShowMrec(const std::string& placement);
    static void HideMrec();
    static bool IsInterstitialAvailable();
    static void ShowInterstitilAd(const std::string& placement, bool showAdBreak);
    // The ad-break routine: overlay, 1.5 s of real time, then the interstitial.
    engine::Routine ShowInterstitialAd(std::string placement);
    static bool IsRewardedAvailable();
    static void ShowRewardedAd(const std::string& placement, std::function<void()> _rewardAction);
    static void SendFirebaseEevents(std::string eventName);
    // 1 to 20 coins fly from around parent's centre to target; onComplete
    // (may be empty) runs once, after the last one lands.
    static void AnimateStars(int starsAmount, engine::RectTransform* parent, engine::RectTransform* target,
                             std::function<void()> onComplete);
    PARKOUR_STATICS(AdsManager, instance);
};

}  // namespace parkour
