#pragma once
// The simulated services' sections of a scenario ("remote_config",
// "analytics", "network", "geo", "review", "ads"): checked field by field
// against their fixed shapes, unknown keys refused, and read into the form
// the service layers use. A "set" step merges into a section (objects key by
// key, null removes a key) and the merged section is checked the same way.
// Every field is optional; the defaults are a healthy, fast service.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"
#include "sim/ads/ad_sim_profile.hpp"

namespace parkour::app {

inline constexpr std::string_view kServiceSections[] = {"remote_config", "analytics", "network",
                                                        "geo",           "review",    "ads"};
inline constexpr std::string_view kAdFormats[] = {"banner", "mrec", "interstitial", "rewarded", "app_open"};

bool isServiceSection(std::string_view name);

struct RemoteConfigSection {
    std::string status = "success";     // "success" | "failure" | "pending" | "throw"
    std::optional<std::string> reason;  // "invalid" | "throttled" | "error"
    std::optional<double> throttleEnd;  // seconds
    double latency = 0;                 // seconds
    nlohmann::json values = nlohmann::json::object();
};

struct AnalyticsSection {
    std::string dependencies = "available";  // "available" | "unavailable" | "throw"
    double latency = 0;
};

// At most one of the three is set; none: the service answers normally.
struct GeoSection {
    std::optional<std::string> answer;
    std::optional<int> status;  // an HTTP status code
    bool unreachable = false;
};

struct ReviewSection {
    std::optional<std::string> requestError;  // an error name; none: no error
    std::optional<std::string> launchError;
};

// The simulated ad SDKs' knobs (read by their own reader, sim/ads).
using AdsSection = ::sim::ads::AdSimProfile;

struct ServiceSections {
    std::string network = "wifi";  // "offline" | "carrier" | "wifi"
    RemoteConfigSection remoteConfig;
    AnalyticsSection analytics;
    GeoSection geo;
    ReviewSection review;
    AdsSection ads;
};

// Checks one section's value; `where` names the file (and step) for messages.
engine::Status checkServiceSection(const std::string& where, std::string_view name, const nlohmann::json& value);

// Reads checked sections ({name: value}, only those given) into their typed form.
// An Error names `where`, the section and the field.
engine::Result<ServiceSections> readServiceSections(const nlohmann::json& sections, const std::string& where);

// Merges a "set" value into `sections`: objects merge key by key (JSON merge
// patch: null removes a key), anything else replaces the section.
void mergeSection(nlohmann::json& sections, const std::string& name, const nlohmann::json& value);

}  // namespace parkour::app
