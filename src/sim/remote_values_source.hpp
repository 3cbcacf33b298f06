#pragma once
// Where the simulated remote-configuration service takes its values from: a
// JSON file ({KEY: VALUE, ...}) or an http(s) address answering with one
// (`--remote-config FILE|URL`). Called on the service's worker thread; it
// touches nothing shared. An address is fetched with one overall deadline
// (connecting, headers and body together).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"
#include "sim/remote_values_text.hpp"

namespace engine::web {
class HttpCancel;
}

namespace parkour::sim {

struct RemoteValuesSource {
    std::string location;         // a path, or an address starting with http:// or https://
    double deadlineSeconds = 10;  // the whole fetch of an address
    std::string caFile;           // certificates for https; empty: the system's bundle
};

bool isWebAddress(std::string_view location);

// The values object, or an Error naming the location and what went wrong
// (missing file, malformed JSON, not an object, HTTP status, past the
// deadline, certificate refused, cancelled). `cancel` (may be null) ends a
// fetch still running at once.
engine::Result<nlohmann::json> loadRemoteValues(const RemoteValuesSource& source,
                                                const engine::web::HttpCancel* cancel = nullptr);

}  // namespace parkour::sim
