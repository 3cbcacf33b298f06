#include "sim/remote_values_source.hpp"

#include <httplib.h>

#include "engine/core/json_text.hpp"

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

engine::Result<nlohmann::json> fetchWeb(const RemoteValuesSource& src) {
    const std::string& url = src.location;
    const auto schemeEnd = url.find("://");
    const auto pathStart = url.find('/', schemeEnd + 3);
    const std::string origin = url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (origin.size() <= schemeEnd + 3) return engine::Error{url + ": no host in the address"};

    httplib::Client client(origin);
    if (!client.is_valid()) return engine::Error{url + ": not a usable address"};
    const auto secs = static_cast<time_t>(src.timeoutSeconds);
    const auto usecs = static_cast<time_t>((src.timeoutSeconds - static_cast<double>(secs)) * 1e6);
    client.set_connection_timeout(secs, usecs);
    client.set_read_timeout(secs, usecs);
    client.set_write_timeout(secs, usecs);
    client.enable_server_certificate_verification(true);
    client.set_ca_cert_path(src.caFile.empty() ? kSystemCaBundle : src.caFile.c_str());
    client.set_follow_location(false);

    std::string body;
    bool tooBig = false;
    auto res = client.Get(path.c_str(), [&](const char* data, size_t n) {
        if (body.size() + n > kValueLimits.maxBytes) {
            tooBig = true;
            return false;
        }
        body.append(data, n);
        return true;
    });
    if (tooBig) return engine::Error{url + ": answer larger than " + std::to_string(kValueLimits.maxBytes) + " bytes"};
    if (!res) return engine::Error{url + ": request failed: " + httplib::to_string(res.error())};
    if (res->status != 200) return engine::Error{url + ": HTTP status " + std::to_string(res->status)};
    return parseRemoteValues(body, url);
}

}  // namespace

bool isWebAddress(std::string_view location) {
    return location.starts_with("http://") || location.starts_with("https://");
}

engine::Result<nlohmann::json> parseRemoteValues(std::string_view text, const std::string& where) {
    return valuesObject(engine::parseJsonText(text, where, kValueLimits), where);
}

engine::Result<nlohmann::json> loadRemoteValues(const RemoteValuesSource& source) {
    if (isWebAddress(source.location)) return fetchWeb(source);
    return valuesObject(engine::readJsonFile(source.location, source.location, kValueLimits), source.location);
}

}  // namespace parkour::sim
