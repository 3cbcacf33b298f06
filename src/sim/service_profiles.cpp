/*
 * Turns two optional JSON sections into profiles that steer the simulated services. Each reader
 * starts from a default profile, returns it unchanged for a null section, rejects unknown keys,
 * then overwrites just the fields whose keys are present. The first problem ends the read with an
 * Error that begins with `where`, and the half-filled local profile is dropped. remoteValueText
 * stands apart: it flattens one configured value to the text that a fetch stores.
 */
#include "sim/service_profiles.hpp"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace parkour::sim {

using engine::Error;
using nlohmann::json;

namespace {

// Bounds both latency and throttle_end. The message in seconds() spells the number out, so the two
// have to change together.
constexpr double kMaxLatency = 86400;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Maps a string to its enum value by exact, case-sensitive match. The list of names is built up
// front for the error, so "Success" for status yields: must be one of "success", "failure",
// "pending", "throw", not "Success". A non-string fails the same way.
template <class E>
engine::Result<E> pick(const json& v, std::string_view where, std::string_view key,
                       std::initializer_list<std::pair<std::string_view, E>> names) {
    std::string list;
    for (auto& [n, e] : names) list += (list.empty() ? "" : ", ") + inQuotes(n);
    if (v.is_string())
        for (auto& [n, e] : names)
            if (v.get<std::string>() == n) return e;
    return Error{std::string(where) + ": " + inQuotes(key) + " must be one of " + list + ", not " + v.dump()};
}

// The type test comes first because get<double>() throws on a non-number. Both ends are accepted:
// 0 and 86400 pass, -0.5 does not.
engine::Result<double> seconds(const json& v, std::string_view where, std::string_view key) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > kMaxLatency)
        return Error{std::string(where) + ": " + inQuotes(key) + " must be a number of seconds from 0 to 86400, not " +
                     v.dump()};
    return v.get<double>();
}

// Has to pass before the readers look up keys, since they rely on the section being an object.
// Stops at the first unknown key.
engine::Status knownKeys(const json& section, std::string_view where, std::initializer_list<std::string_view> keys) {
    if (!section.is_object()) return Error{std::string(where) + " must be an object, not " + section.dump()};
    for (auto it = section.begin(); it != section.end(); ++it) {
        bool ok = false;
        std::string list;
        for (auto k : keys) {
            ok = ok || k == it.key();
            list += (list.empty() ? "" : ", ") + inQuotes(k);
        }
        if (!ok) return Error{std::string(where) + ": unknown key " + inQuotes(it.key()) + " (known: " + list + ")"};
    }
    return {};
}

}  // namespace

engine::Result<RemoteConfigProfile> readRemoteConfigProfile(const json& section, std::string_view where) {
    using O = RemoteConfigProfile::Outcome;
    using R = engine::sdk::FetchFailureReason;
    RemoteConfigProfile p;
    if (section.is_null()) return p;
    if (auto st = knownKeys(section, where, {"status", "reason", "throttle_end", "throw_in", "latency", "values"}); !st)
        return st.error();
    if (section.contains("status")) {
        auto v = pick<O>(section["status"], where, "status",
                         {{"success", O::Success}, {"failure", O::Failure}, {"pending", O::Pending}, {"throw", O::Throw}});
        if (!v) return v.error();
        p.status = v.value();
    }
    if (section.contains("reason")) {
        auto v = pick<R>(section["reason"], where, "reason",
                         {{"invalid", R::Invalid}, {"throttled", R::Throttled}, {"error", R::Error}});
        if (!v) return v.error();
        p.reason = v.value();
    }
    if (section.contains("throw_in")) {
        using T = RemoteConfigProfile::ThrowIn;
        auto v = pick<T>(section["throw_in"], where, "throw_in", {{"fetch", T::Fetch}, {"info", T::Info}});
        if (!v) return v.error();
        p.throwIn = v.value();
    }
    for (auto [key, out] : {std::pair{"latency", &p.latency}, std::pair{"throttle_end", &p.throttleEnd}}) {
        // Looking up a missing key in a const json is undefined, so the presence test must come
        // first.
        if (!section.contains(key)) continue;
        auto v = seconds(section[key], where, key);
        if (!v) return v.error();
        *out = v.value();
    }
    if (section.contains("values")) {
        const json& vals = section["values"];
        if (!vals.is_object())
            return Error{std::string(where) + ": \"values\" must be an object of KEY: VALUE, not " + vals.dump()};
        for (auto it = vals.begin(); it != vals.end(); ++it)
            if (it.key().empty()) return Error{std::string(where) + ": \"values\" has an empty key"};
        p.values = vals;
    }
    return p;
}

engine::Result<AnalyticsProfile> readAnalyticsProfile(const json& section, std::string_view where) {
    using D = AnalyticsProfile::Dependencies;
    AnalyticsProfile p;
    if (section.is_null()) return p;
    if (auto st = knownKeys(section, where, {"dependencies", "latency"}); !st) return st.error();
    if (section.contains("dependencies")) {
        auto v = pick<D>(section["dependencies"], where, "dependencies",
                         {{"available", D::Available}, {"unavailable", D::Unavailable}, {"throw", D::Throw}});
        if (!v) return v.error();
        p.dependencies = v.value();
    }
    if (section.contains("latency")) {
        auto v = seconds(section["latency"], where, "latency");
        if (!v) return v.error();
        p.latency = v.value();
    }
    return p;
}

// Strings are returned bare because dump() would wrap them in quotes. Null becomes empty text, not
// the word null.
std::string remoteValueText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

}  // namespace parkour::sim
