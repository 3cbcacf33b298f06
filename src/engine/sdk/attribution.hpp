#pragma once
// Port of the install-attribution SDK: a client obtained for the game's key,
// the store type, the connection, and impression subscriptions for the
// mediation SDK's revenue reports and for direct-network ad objects.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

enum class AppStoreType { Unspecified = 0, GooglePlay = 1, Amazon = 2, Other = 3 };

enum class NetworkAdFormat {
    AppOpen,
    Banner,
    AdaptiveBanner,
    Mrec,
    InterstitialStatic,
    InterstitialVideo,
    Rewarded,
    RewardedInterstitial,
};
const char* networkAdFormatName(NetworkAdFormat f);  // "app_open", "banner", ...

// A direct-network ad object (banner view, app-open ad, ...): one id per object.
struct NetworkAdRef {
    std::uint64_t id = 0;
};

struct Purchase {
    std::string productId;
    std::string currencyCode;
    int quantity = 0;
    double unitPrice = 0;
    std::optional<std::string> transactionId;
    std::string receipt;
    std::optional<std::string> signature;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void setAppStoreType(AppStoreType type) = 0;
    virtual void connect() = 0;
    virtual void subscribeMediationImpressions() = 0;
    virtual void subscribeNetworkImpressions(NetworkAdFormat format, NetworkAdRef ad, std::string_view adUnitId) = 0;
    virtual void transaction(const Purchase& purchase) = 0;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    // The SDK's client for this key (the key is a secret: never logged).
    virtual std::shared_ptr<AttributionClient> getInstance(std::string_view key) = 0;
};

}  // namespace engine::sdk
