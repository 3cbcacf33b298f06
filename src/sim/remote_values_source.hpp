#pragma once
// Where the simulated remote-configuration service takes its values from: a
// JSON file ({KEY: VALUE, ...}) or an http(s) address answering with one
// (`--remote-config FILE|URL`). Called on the service's worker thread; it
// touches nothing shared.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace parkour::sim {

struct RemoteValuesSource {
    std::string location;       // a path, or an address starting with http:// or https://
    double timeoutSeconds = 10;  // connect and read, each
    std::string caFile;         // certificates for https; empty: the system's bundle
};

bool isWebAddress(std::string_view location);

// The values object, or an Error naming the location and what went wrong
// (missing file, malformed JSON, not an object, HTTP status, time-out,
// certificate refused).
engine::Result<nlohmann::json> loadRemoteValues(const RemoteValuesSource& source);

// A file's or a web answer's text as the values object; `where` names the
// location in messages.
engine::Result<nlohmann::json> parseRemoteValues(std::string_view text, const std::string& where);

}  // namespace parkour::sim
