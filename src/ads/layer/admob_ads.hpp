#pragma once
// The collapsible bottom banner of the direct ad network, independent of
// OrvoAdmob. Whenever it cannot stay up (it fails to load, turns out not to
// be collapsible, or its expanded content is closed) it is removed and the
// mediation banner takes its place through the facade. Nothing in the game
// calls it; its operations are entry points for scene-authored bindings.
//
// Scene fields: testAds (use testAdUnitId), adUnitId (the live unit),
// testAdUnitId (the network's public test banner unit). Both units are
// settings authored with the scene, not built into the code.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/static_state.hpp"
#include "engine/sdk/ad_network/ad_network_sdk.hpp"

namespace parkour {

class AdmobAds : public engine::Component {
public:
    static inline engine::Handle<AdmobAds> Instance;  // the last one created
    // The banner is loaded or shown and not hidden or destroyed since.
    static inline bool isBannerShowing = false;
    // The banner was tapped since the app last came back from the background.
    static inline bool isBannerAdClicked = false;
    // Gate of RequestBanner; nothing in the game opens it.
    static inline bool isBannerCalledFirstTime = false;

    bool testAds = true;
    std::string adUnitId;
    std::string testAdUnitId;
    std::string _adUnitId;  // fixed before the first frame
    std::shared_ptr<engine::sdk::ad_network::BannerView> _bannerView;

    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;

    void LoadAd();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void DestroyAd();
    void CreateBannerView();
    engine::Routine FocusDelay();

private:
    void subscribe();
    void onLoaded();

    engine::sdk::Subscription bannerEvents_;
    PARKOUR_STATICS(AdmobAds, Instance, isBannerShowing, isBannerAdClicked, isBannerCalledFirstTime);
};

}  // namespace parkour
