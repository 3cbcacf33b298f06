#pragma once
// The simulated remote-configuration service. A fetch reads the values on a
// worker thread (from the --remote-config file or address, with the
// scenario's "values" over them) and ends at the frame its latency says, with
// the outcome the "remote_config" section asks for. A fetch from an address
// has the source's deadline; the service going away cuts it short. Activation makes the
// fetched values the active ones on the next frame. Requests and outcomes go
// to the journal as kind "remote_config".

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/sdk/remote_config.hpp"
#include "sim/remote_values_source.hpp"
#include "sim/service_profiles.hpp"
#include "sim/worker_thread.hpp"

namespace engine {
class World;
}
namespace engine::web {
class HttpCancel;
}

namespace parkour::sim {

class SimRemoteConfig final : public engine::sdk::RemoteConfig, public std::enable_shared_from_this<SimRemoteConfig> {
public:
    // `profile` is asked at each fetch, so "set" steps take effect from then on.
    SimRemoteConfig(engine::World& world, std::function<RemoteConfigProfile()> profile,
                    std::optional<RemoteValuesSource> source);
    ~SimRemoteConfig() override;

    engine::sdk::Task<> fetchAsync(double cacheExpirySeconds) override;
    engine::sdk::ConfigInfo info() const override;
    engine::sdk::Task<bool> activateAsync() override;
    std::vector<std::string> keys() const override;
    std::optional<engine::sdk::ConfigValue> getValue(std::string_view key) const override;

private:
    struct Fetched;
    void deliver(const RemoteConfigProfile& p, const Fetched& job, engine::sdk::TaskSource<> src);

    engine::World& world_;
    std::function<RemoteConfigProfile()> profile_;
    std::optional<RemoteValuesSource> source_;
    engine::sdk::ConfigInfo info_;
    bool infoThrows_ = false;
    std::optional<std::map<std::string, std::string>> fetched_;  // not yet activated
    std::map<std::string, std::string> active_;
    std::shared_ptr<engine::web::HttpCancel> cancel_;  // set at destruction
    WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace parkour::sim
