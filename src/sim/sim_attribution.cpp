/*
 * Stands in for an attribution SDK by turning calls into journal lines. getInstance journals
 * whether the key has the expected form and hands back a Client, which holds a reference to the
 * same world, so the world must outlive the client. The key, receipt and signature are reduced to
 * flags that say only whether they are well formed or present.
 */
#include "sim/sim_attribution.hpp"

#include <nlohmann/json.hpp>

#include <cctype>

#include "engine/world/world.hpp"

namespace parkour::sim {

namespace {

const char* storeName(engine::sdk::AppStoreType t) {
    switch (t) {
        case engine::sdk::AppStoreType::Unspecified: return "unspecified";
        case engine::sdk::AppStoreType::GooglePlay: return "google_play";
        case engine::sdk::AppStoreType::Amazon: return "amazon";
        case engine::sdk::AppStoreType::Other: return "other";
    }
    return "unspecified";
}

// The SDK's keys are 32 upper-case letters and digits.
bool wellFormedKey(std::string_view key) {
    if (key.size() != 32) return false;
    // Unsigned char matters: passing a negative char to isdigit or isupper is undefined.
    for (unsigned char c : key)
        if (!std::isdigit(c) && !std::isupper(c)) return false;
    return true;
}

class Client final : public engine::sdk::AttributionClient {
public:
    explicit Client(engine::World& world) : world_(world) {}
    void setAppStoreType(engine::sdk::AppStoreType type) override {
        world_.journal().record("attribution", {{"op", "store_type"}, {"value", storeName(type)}});
    }
    void connect() override { world_.journal().record("attribution", {{"op", "connect"}}); }
    void subscribeMediationImpressions() override {
        world_.journal().record("attribution", {{"op", "subscribe_mediation"}});
    }
    void subscribeNetworkImpressions(engine::sdk::NetworkAdFormat format, engine::sdk::NetworkAdRef ad,
                                     std::string_view adUnitId) override {
        world_.journal().record("attribution", {{"op", "subscribe"},
                                                {"format", engine::sdk::networkAdFormatName(format)},
                                                {"ad", ad.id},
                                                {"unit", adUnitId}});
    }
    void transaction(const engine::sdk::Purchase& p) override {
        // transaction_id appears only when the purchase has one, while has_receipt and
        // has_signature are written for every purchase. An empty receipt counts as none; a
        // signature counts as soon as the optional holds a value.
        engine::ojson line = {{"op", "transaction"},      {"product", p.productId}, {"currency", p.currencyCode},
                              {"quantity", p.quantity},   {"unit_price", p.unitPrice},
                              {"has_receipt", !p.receipt.empty()}};
        if (p.transactionId) line["transaction_id"] = *p.transactionId;
        line["has_signature"] = p.signature.has_value();
        world_.journal().record("attribution", line);
    }

private:
    engine::World& world_;
};

}  // namespace

// The key's form does not affect the result: a malformed key is journaled as false and still gets
// a client. Each call makes a new one.
std::shared_ptr<engine::sdk::AttributionClient> SimAttribution::getInstance(std::string_view key) {
    world_.journal().record("attribution", {{"op", "instance"}, {"key_well_formed", wellFormedKey(key)}});
    return std::make_shared<Client>(world_);
}

}  // namespace parkour::sim
