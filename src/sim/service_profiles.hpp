#pragma once
// How the simulated analytics and remote-configuration services behave, read
// from a QA scenario's "analytics" and "remote_config" sections. Every key is
// optional; the defaults are a healthy, fast service.
//
//   "remote_config": {"status": "success" | "failure" | "pending" | "throw",
//                     "reason": "invalid" | "throttled" | "error",
//                     "throttle_end": S (seconds after the fetch),
//                     "throw_in": "fetch" | "info", "latency": S, "values": {KEY: VALUE}}
//   ("throw_in" is for tests of the simulation; the runner's scenario check
//   does not take it yet, so scenarios always throw at the fetch.)
//   "analytics":     {"dependencies": "available" | "unavailable" | "throw", "latency": S}

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"
#include "engine/sdk/remote_config.hpp"

namespace parkour::sim {

struct RemoteConfigProfile {
    enum class Outcome { Success, Failure, Pending, Throw };
    enum class ThrowIn { Fetch, Info };
    Outcome status = Outcome::Success;
    engine::sdk::FetchFailureReason reason = engine::sdk::FetchFailureReason::Error;
    double throttleEnd = 3600;  // seconds after the fetch
    ThrowIn throwIn = ThrowIn::Fetch;
    double latency = 0.1;
    nlohmann::json values = nlohmann::json::object();  // KEY -> any JSON value
};

struct AnalyticsProfile {
    enum class Dependencies { Available, Unavailable, Throw };
    Dependencies dependencies = Dependencies::Available;
    double latency = 0.1;
};

// `where` names the section in messages ("smoke.json: \"remote_config\"").
engine::Result<RemoteConfigProfile> readRemoteConfigProfile(const nlohmann::json& section, std::string_view where);
engine::Result<AnalyticsProfile> readAnalyticsProfile(const nlohmann::json& section, std::string_view where);

// A delivered value as the service keeps it: text for strings, the JSON text
// of anything else ("45.7", "true", "[\"abc\"]").
std::string remoteValueText(const nlohmann::json& value);

}  // namespace parkour::sim
