#include "sim/remote_values_source.hpp"

#include "engine/core/json_text.hpp"
#include "engine/web/http_get.hpp"

namespace parkour::sim {

namespace {

constexpr engine::JsonLimits kValueLimits{1u << 20, 32};
constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

engine::Result<nlohmann::json> valuesObject(engine::Result<nlohmann::json> parsed, const std::string& where) {
    if (!parsed) return parsed.error();
    if (!parsed.value().is_object())
        return engine::Error{where + ": remote values must be a JSON object of KEY: VALUE, not " +
                             std::string(parsed.value().type_name())};
    return parsed;
}

engine::Result<nlohmann::json> fetchWeb(const RemoteValuesSource& src, const engine::web::HttpCancel* cancel) {
    const std::string& url = src.location;
    engine::sdk::WebRequestOptions options;
    options.deadlineSeconds = src.deadlineSeconds;
    options.maxBodyBytes = kValueLimits.maxBytes;
    const engine::web::HttpAnswer a =
        engine::web::httpGet(url, options, src.caFile.empty() ? kSystemCaBundle : src.caFile, cancel);
    if (a.result == engine::sdk::WebResult::ProtocolError)
        return engine::Error{url + ": HTTP status " + std::to_string(a.code)};
    if (a.result == engine::sdk::WebResult::Success && a.code != 200)
        return engine::Error{url + ": HTTP status " + std::to_string(a.code) + " (only 200 carries values)"};
    if (a.result != engine::sdk::WebResult::Success) return engine::Error{url + ": request failed: " + a.error};
    return valuesObject(engine::parseJsonText(a.body, url, kValueLimits), url);
}

}  // namespace

bool isWebAddress(std::string_view location) {
    return location.starts_with("http://") || location.starts_with("https://");
}

engine::Result<nlohmann::json> loadRemoteValues(const RemoteValuesSource& source, const engine::web::HttpCancel* cancel) {
    if (isWebAddress(source.location)) return fetchWeb(source, cancel);
    return valuesObject(engine::readJsonFile(source.location, source.location, kValueLimits), source.location);
}

}  // namespace parkour::sim
