#pragma once
// The simulated attribution SDK: every call is journaled as kind
// "attribution" ("op": "instance", "store_type", "connect",
// "subscribe_mediation", "subscribe", "transaction"). The key is checked for
// its form and never written anywhere.

#include <memory>

#include "engine/sdk/attribution.hpp"

namespace engine {
class World;
}

namespace parkour::sim {

class SimAttribution final : public engine::sdk::Attribution {
public:
    explicit SimAttribution(engine::World& world) : world_(world) {}
    std::shared_ptr<engine::sdk::AttributionClient> getInstance(std::string_view key) override;

private:
    engine::World& world_;
};

}  // namespace parkour::sim
