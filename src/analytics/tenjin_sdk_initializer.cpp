/*
 * Connects the attribution client when the component starts, then forwards ad hand-overs to it.
 * The public subscription methods differ just in the ad format they name and meet in subscribe,
 * which drops the ad with a warning while no client exists. The object publishes itself through a
 * static handle in awake, before start connects, so callers can find it earlier than it can serve
 * them.
 */
#include "analytics/tenjin_sdk_initializer.hpp"

#include "ads/policy/ads_ids.hpp"
#include "engine/world/world.hpp"
#include "engine/sdk/sdk_services.hpp"

namespace parkour {

using engine::sdk::NetworkAdFormat;
using engine::sdk::NetworkAdRef;

void TenjinSdkInitializer::awake() { initializer = this; }

void TenjinSdkInitializer::start() { TenjinConnect(); }

void TenjinSdkInitializer::TenjinConnect() {
    // Kept in the member because subscribe tests it to decide whether a hand-over can be accepted.
    instance = world().sdk().attribution->getInstance(AdsIds::TenjinKey());
    // Set before connect, so that the store type is in place when the connection is made.
    instance->setAppStoreType(engine::sdk::AppStoreType::GooglePlay);
    instance->connect();
    // Covers the mediation SDK's ads; those of the direct network are subscribed one by one
    // through subscribe.
    instance->subscribeMediationImpressions();
}

void TenjinSdkInitializer::subscribe(NetworkAdFormat format, NetworkAdRef ad, const std::string& adUnitId) {
    // The ad is not queued, so connecting later does not subscribe it.
    if (!instance) {
        // Only reachable if a hand-over comes before this object's first frame.
        world().logger().warning("Attribution is not connected yet; the " +
                                 std::string(engine::sdk::networkAdFormatName(format)) + " ad is not subscribed");
        return;
    }
    instance->subscribeNetworkImpressions(format, ad, adUnitId);
}

void TenjinSdkInitializer::AdmobAppOpenSubscription(NetworkAdRef a, const std::string& u) { subscribe(NetworkAdFormat::AppOpen, a, u); }
void TenjinSdkInitializer::AdmobBannerSubscription(NetworkAdRef a, const std::string& u) { subscribe(NetworkAdFormat::Banner, a, u); }
void TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(NetworkAdRef a, const std::string& u) {
    subscribe(NetworkAdFormat::AdaptiveBanner, a, u);
}
void TenjinSdkInitializer::AdmobMRecSubscription(NetworkAdRef a, const std::string& u) { subscribe(NetworkAdFormat::Mrec, a, u); }
void TenjinSdkInitializer::AdmobInterstitialStaticSubscription(NetworkAdRef a, const std::string& u) {
    subscribe(NetworkAdFormat::InterstitialStatic, a, u);
}
void TenjinSdkInitializer::AdmobInterstitialVideoSubscription(NetworkAdRef a, const std::string& u) {
    subscribe(NetworkAdFormat::InterstitialVideo, a, u);
}
void TenjinSdkInitializer::AdmobRewardedSubscription(NetworkAdRef a, const std::string& u) { subscribe(NetworkAdFormat::Rewarded, a, u); }
void TenjinSdkInitializer::AdmobRewardedInterstitialSubscription(NetworkAdRef a, const std::string& u) {
    subscribe(NetworkAdFormat::RewardedInterstitial, a, u);
}

void TenjinSdkInitializer::CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                                    int Quantity, double UnitPrice, const std::string& Receipt,
                                                    const std::string& Signature) {
    // The fields are positional: the empty one is the transaction id, followed by receipt and
    // signature.
    if (instance) instance->transaction({ProductId, CurrencyCode, Quantity, UnitPrice, std::nullopt, Receipt, Signature});
}

void TenjinSdkInitializer::CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                                int Quantity, double UnitPrice, const std::string& TransactionId,
                                                const std::string& Receipt) {
    // Here the transaction id is filled and the last field, the signature, stays empty.
    if (instance) instance->transaction({ProductId, CurrencyCode, Quantity, UnitPrice, TransactionId, Receipt, std::nullopt});
}

}  // namespace parkour
