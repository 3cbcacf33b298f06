#pragma once
// Starts install attribution when its scene starts (the game's attribution
// key, the Google Play store type, the mediation SDK's revenue reports), then
// is the one place the direct ad-network controller hands its ads to, so the
// attribution SDK sees that network's impressions too.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"
#include "engine/sdk/attribution.hpp"

namespace parkour {

class TenjinSdkInitializer : public engine::Component {
public:
    static inline engine::Handle<TenjinSdkInitializer> initializer;
    std::shared_ptr<engine::sdk::AttributionClient> instance;

    void awake() override;
    void start() override;

    void TenjinConnect();
    void AdmobAppOpenSubscription(engine::sdk::NetworkAdRef appOpen, const std::string& adUnitId);
    void AdmobBannerSubscription(engine::sdk::NetworkAdRef bannerView, const std::string& adUnitId);
    void AdmobAdaptiveBannerViewSubscription(engine::sdk::NetworkAdRef adaptiveBannerView, const std::string& adUnitId);
    void AdmobMRecSubscription(engine::sdk::NetworkAdRef mrecView, const std::string& adUnitId);
    void AdmobInterstitialStaticSubscription(engine::sdk::NetworkAdRef interstitialAd, const std::string& adUnitId);
    void AdmobInterstitialVideoSubscription(engine::sdk::NetworkAdRef interstitialAd, const std::string& adUnitId);
    void AdmobRewardedSubscription(engine::sdk::NetworkAdRef rewardedAd, const std::string& adUnitId);
    void AdmobRewardedInterstitialSubscription(engine::sdk::NetworkAdRef rewardedInterstitialAd,
                                               const std::string& adUnitId);

private:
    void subscribe(engine::sdk::NetworkAdFormat format, engine::sdk::NetworkAdRef ad, const std::string& adUnitId);
    void CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                                  double UnitPrice, const std::string& Receipt, const std::string& Signature);
    void CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                              double UnitPrice, const std::string& TransactionId, const std::string& Receipt);
    PARKOUR_STATICS(TenjinSdkInitializer, initializer);
};

}  // namespace parkour
