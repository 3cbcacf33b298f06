/*
 * Loads the remote values object from a web address or a file, chosen by the location's prefix.
 * Both paths apply the same size and nesting limits and end in the same object check.
 */
#include "sim/remote_values_source.hpp"

#include "engine/core/json_text.hpp"
#include "engine/web/http_get.hpp"

namespace parkour::sim {

namespace {

constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

engine::Result<nlohmann::json> fetchWeb(const RemoteValuesSource& src, const engine::web::HttpCancel* cancel) {
    const std::string& address = src.location;
    const std::string url = engine::web::addressForMessages(address);  // messages never show keys or tokens
    engine::sdk::WebRequestOptions options;
    options.deadlineSeconds = src.deadlineSeconds;
    // Gives the download the same cap as the parser, 1 << 20 = 1048576 bytes.
    options.maxBodyBytes = kRemoteValueLimits.maxBytes;
    const engine::web::HttpAnswer a =
        engine::web::httpGet(address, options, src.caFile.empty() ? kSystemCaBundle : src.caFile, cancel);
    if (a.result == engine::sdk::WebResult::ProtocolError)
        return engine::Error{url + ": HTTP status " + std::to_string(a.code)};
    // A Success with another code, such as 204, is refused before its body reaches the parser.
    if (a.result == engine::sdk::WebResult::Success && a.code != 200)
        return engine::Error{url + ": HTTP status " + std::to_string(a.code) + " (only 200 carries values)"};
    if (a.result != engine::sdk::WebResult::Success) return engine::Error{url + ": request failed: " + a.error};
    return parseRemoteValues(a.body, url);
}

}  // namespace

bool isWebAddress(std::string_view location) {
    return location.starts_with("http://") || location.starts_with("https://");
}

engine::Result<nlohmann::json> loadRemoteValues(const RemoteValuesSource& source, const engine::web::HttpCancel* cancel) {
    if (isWebAddress(source.location)) return fetchWeb(source, cancel);
    return remoteValuesObject(engine::readJsonFile(source.location, source.location, kRemoteValueLimits),
                              source.location);
}

}  // namespace parkour::sim
