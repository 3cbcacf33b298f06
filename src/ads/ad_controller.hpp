#pragma once
// The mediation controller: drives the mediation SDK for the standard banner,
// the MREC, interstitial, rewarded and app-open ads, with their capping,
// spacing and retries. One per process; it survives scene loads.
//
// PLACEHOLDER: only the operations the facade and the direct-network
// controller call are declared here, with empty bodies, so that those can be
// built beside it. The controller proper replaces this file and its .cpp and
// keeps these signatures.

#include <functional>
#include <string>

#include "ads/ad_kinds.hpp"
#include "engine/core/component.hpp"

namespace parkour {

class AdController : public engine::Component {
public:
    using AdType = parkour::AdType;
    using BannerAdTypes = parkour::BannerAdTypes;

    static inline engine::Handle<AdController> instance;
    // The registered controller; logs an error and gives nullptr when there is none.
    static AdController* Instance();
    // True while an MREC show request is in force (cleared by every hide request).
    static inline bool showMrecAfterAppOpen = false;

    // Full-screen requests by type; the reward action may be empty.
    void ShowAd(AdType type, const std::string& adPlacement, std::function<void()> rewardAction);
    void LoadAd(AdType type);
    // Banner and MREC requests by type.
    void ShowBannerAd(BannerAdTypes type, const std::string& placement);
    void HideBannerAd(BannerAdTypes type);
    void DestroyBannerAd(BannerAdTypes type);

    bool IsInterstitialAdAvailable() const;
    bool IsInterTimeComplete() const;
    bool IsRewardedAdAvailable() const;

    // Around an app-open ad of either SDK: the MREC steps aside and comes back.
    static void HideMrecForAppOpen();
    static void ShowMrecAfterAppOpen();
};

}  // namespace parkour
