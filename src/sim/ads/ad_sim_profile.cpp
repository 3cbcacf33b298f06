/*
 * Turns the JSON description of simulated ad behaviour into an AdSimProfile, or into one Error
 * that gives the path of the offending value. readAdSimProfile passes each sub-section to readSdk
 * or readFaults, and readSdk passes each ad format to readFormat. At each level the object's keys
 * are checked first; then the keys that are present are converted and stored, while absent ones
 * leave the struct's default in place. The first problem ends the read, so a caller never receives
 * a half-filled profile.
 */
#include "sim/ads/ad_sim_profile.hpp"

#include <cmath>
#include <span>
#include <string_view>

#include "engine/sdk/ad_network/ad_network_types.hpp"
#include "engine/sdk/mediation/mediation_types.hpp"

namespace sim::ads {

namespace {

using engine::Error;
using engine::Result;
using engine::Status;
using nlohmann::json;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The separator depends on whether anything has been written yet, so two names a and b give "a",
// "b" with no leading comma, and an empty span gives an empty string.
std::string list(std::span<const std::string_view> names) {
    std::string out;
    for (auto n : names) out += (out.empty() ? "" : ", ") + inQuotes(n);
    return out;
}

// Messages read `where: "ads": "mediation": "rewarded": "fill" problem`, as the
// runner's other sections do.
class Reader {
public:
    explicit Reader(std::string path) : path_(std::move(path)) {}
    // Returns a new Reader one level deeper and leaves this one as it was, so the same parent can
    // be used for the next sibling key.
    Reader at(std::string_view key) const { return Reader(path_ + ": " + inQuotes(key)); }
    Error fail(const std::string& what) const { return Error{path_ + " " + what}; }

    // Unknown keys are refused so that a misspelt one fails loudly instead of silently leaving a
    // default in force. Callers run this before they look up any key, because it also establishes
    // that j is an object.
    Status object(const json& j, std::span<const std::string_view> keys) const {
        if (!j.is_object()) return fail("must be an object, not " + j.dump());
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (auto k : keys) known = known || k == it.key();
            if (!known) return fail("has an unknown key " + inQuotes(it.key()) + " (known: " + list(keys) + ")");
        }
        return {};
    }
    // The type test comes first, so the value is converted only when it is a number. The
    // finiteness test is needed as well as the sign test, because NaN < 0 is false and NaN would
    // otherwise pass.
    Result<double> seconds(const json& j) const {
        if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0)
            return fail("must be a number of seconds, 0 or more, not " + j.dump());
        return j.get<double>();
    }
    Result<bool> flag(const json& j) const {
        if (!j.is_boolean()) return fail("must be true or false, not " + j.dump());
        return j.get<bool>();
    }

private:
    std::string path_;
};

// Joins lookup, conversion and storing for one optional key. fn gets a Reader already pointing at
// the key, so its errors carry the full path. out is written only after fn succeeds: an absent key
// counts as success and keeps the default.
template <class T, class Fn>
Status read(const Reader& r, const json& obj, std::string_view key, T& out, Fn&& fn) {
    if (!obj.contains(key)) return {};
    auto v = fn(r.at(key), obj.at(key));
    if (!v) return v.error();
    out = std::move(v.value());
    return {};
}

// Errors a load can fail with: the mediation SDK's or the direct network's names.
using ErrorCheck = bool (*)(std::string_view);
// Both checks share the ErrorCheck signature so that readFormat can pick one by pointer. The names
// they let through are the ones the SDK's own lookup can turn back into a code.
bool mediationError(std::string_view n) { return engine::sdk::mediation::errorCodeFromName(n).has_value(); }
bool networkError(std::string_view n) { return engine::sdk::ad_network::errorCodeFromName(n).has_value(); }

// Reads the settings of one ad format. network selects which SDK's error names are accepted, and
// together with banner decides whether "collapsible" is a legal key.
Result<FormatProfile> readFormat(const Reader& r, const json& j, bool network, bool banner) {
    // "collapsible" has to stay last: the span below covers all 9 entries for the direct network's
    // banner and only the first 8 otherwise, which makes the ninth an unknown key there.
    static constexpr std::string_view keys[] = {"fill",         "load_seconds", "error",
                                                "show_seconds", "display_fail", "watch_to_end",
                                                "revenue",      "network_name", "collapsible"};
    std::span<const std::string_view> allowed(keys, banner && network ? 9 : 8);
    if (Status s = r.object(j, allowed); !s) return s.error();
    FormatProfile f;
    // A boolean is shorthand for certainty: true is stored as 1.0 and false as 0.0, while a number
    // such as 0.3 is kept as the probability itself.
    Status s = read(r, j, "fill", f.fill, [](const Reader& r, const json& v) -> Result<double> {
        if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) return v.get<double>();
        return r.fail("must be true, false or a probability from 0 to 1, not " + v.dump());
    });
    if (!s) return s.error();
    // read calls its converter as fn(reader, value), so these wrap the Reader's member functions
    // in that shape.
    auto secs = [](const Reader& r, const json& v) { return r.seconds(v); };
    auto flag = [](const Reader& r, const json& v) { return r.flag(v); };
    if (s = read(r, j, "load_seconds", f.loadSeconds, secs); !s) return s.error();
    if (s = read(r, j, "show_seconds", f.showSeconds, secs); !s) return s.error();
    if (s = read(r, j, "display_fail", f.displayFail, flag); !s) return s.error();
    if (s = read(r, j, "watch_to_end", f.watchToEnd, flag); !s) return s.error();
    // For formats where the key is not allowed, the check above has already failed, so here the
    // default false simply stays.
    if (s = read(r, j, "collapsible", f.collapsible, flag); !s) return s.error();
    if (s = read(r, j, "revenue", f.revenue,
                 [](const Reader& r, const json& v) -> Result<double> {
                     if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
                         return r.fail("must be an amount in US dollars, 0 or more, not " + v.dump());
                     return v.get<double>();
                 });
        !s)
        return s.error();
    if (s = read(r, j, "network_name", f.networkName,
                 [](const Reader& r, const json& v) -> Result<std::string> {
                     if (!v.is_string() || v.get<std::string>().empty())
                         return r.fail("must be a network name, not " + v.dump());
                     return v.get<std::string>();
                 });
        !s)
        return s.error();
    // The name has to belong to the SDK that will later translate it, since the two SDKs have
    // separate error-code lists.
    ErrorCheck known = network ? networkError : mediationError;
    // Null is refused like any other non-string; leaving the key out is how a profile asks for the
    // default error.
    if (s = read(r, j, "error", f.error,
                 [&](const Reader& r, const json& v) -> Result<std::optional<std::string>> {
                     if (v.is_string() && known(v.get<std::string>()))
                         return std::optional<std::string>(v.get<std::string>());
                     return r.fail("must be an error-code name (" +
                                   (network ? engine::sdk::ad_network::errorCodeNames()
                                            : engine::sdk::mediation::errorCodeNames()) +
                                   "), not " + v.dump());
                 });
        !s)
        return s.error();
    return f;
}

// Reads one SDK's part. formats lists the format names this SDK accepts, and they double as its
// legal keys beside "init_seconds".
Result<SdkProfile> readSdk(const Reader& r, const json& j, std::span<const std::string_view> formats, bool network) {
    std::vector<std::string_view> keys{"init_seconds"};
    keys.insert(keys.end(), formats.begin(), formats.end());
    if (Status s = r.object(j, keys); !s) return s.error();
    SdkProfile out;
    // Handled without read because null has a meaning of its own here. Null empties the optional,
    // a number such as 2.5 is stored, and an absent key keeps the default of 0. The error text is
    // extended because the plain seconds message does not mention null.
    if (j.contains("init_seconds")) {
        const json& v = j.at("init_seconds");
        if (v.is_null())
            out.initSeconds.reset();
        else if (auto secs = r.at("init_seconds").seconds(v); secs)
            out.initSeconds = secs.value();
        else
            return Error{secs.error().message + " (or null: never initialises)"};
    }
    // Only formats present in the JSON get a map entry; SdkProfile::format supplies the defaults
    // for the others.
    for (auto name : formats) {
        if (!j.contains(name)) continue;
        auto f = readFormat(r.at(name), j.at(name), network, name == "banner");
        if (!f) return f.error();
        out.formats.emplace(std::string(name), std::move(f.value()));
    }
    return out;
}

// Reads the fault switches. A new fault needs both an entry in keys and a read below: without the
// first the key is refused, without the second it is accepted and has no effect.
Result<AdFaults> readFaults(const Reader& r, const json& j) {
    static constexpr std::string_view keys[] = {"reward_after_hidden",    "duplicate_hidden",     "duplicate_reward",
                                                "callback_after_destroy", "background_during_ad", "slow_init",
                                                "lost_hidden",            "lost_closed"};
    if (Status s = r.object(j, keys); !s) return s.error();
    AdFaults f;
    auto flag = [](const Reader& r, const json& v) { return r.flag(v); };
    Status s;
    if (s = read(r, j, "reward_after_hidden", f.rewardAfterHidden, flag); !s) return s.error();
    if (s = read(r, j, "duplicate_hidden", f.duplicateHidden, flag); !s) return s.error();
    if (s = read(r, j, "lost_hidden", f.lostHidden, flag); !s) return s.error();
    if (s = read(r, j, "lost_closed", f.lostClosed, flag); !s) return s.error();
    if (s = read(r, j, "duplicate_reward", f.duplicateReward, flag); !s) return s.error();
    if (s = read(r, j, "callback_after_destroy", f.callbackAfterDestroy, flag); !s) return s.error();
    if (s = read(r, j, "background_during_ad", f.backgroundDuringAd, flag); !s) return s.error();
    // The one fault that is an amount and not a switch, so it goes through the seconds check,
    // which refuses a negative delay.
    if (s = read(r, j, "slow_init", f.slowInit, [](const Reader& r, const json& v) { return r.seconds(v); }); !s)
        return s.error();
    return f;
}

}  // namespace

// Never fails: a format without settings gets the shared default one. The result refers either to
// that static object or into the map, so it must not be kept longer than the profile. The map's
// transparent comparator allows the lookup without building a string.
const FormatProfile& SdkProfile::format(std::string_view name) const {
    static const FormatProfile healthy;
    auto it = formats.find(name);
    return it == formats.end() ? healthy : it->second;
}

Result<AdSimProfile> readAdSimProfile(const json& section, const std::string& path) {
    static constexpr std::string_view keys[] = {"mediation", "network", "faults"};
    static constexpr std::string_view mediationFormats[] = {"banner", "mrec", "interstitial", "rewarded", "app_open"};
    // The direct network knows two formats, so "rewarded" under "network" is reported as an
    // unknown key, though it is legal under "mediation".
    static constexpr std::string_view networkFormats[] = {"banner", "app_open"};
    Reader r(path);
    if (Status s = r.object(section, keys); !s) return s.error();
    AdSimProfile out;
    // Without this part the mediation SDK keeps the default SdkProfile, which initialises after 0
    // seconds and fills every format.
    if (section.contains("mediation")) {
        auto m = readSdk(r.at("mediation"), section.at("mediation"), mediationFormats, false);
        if (!m) return m.error();
        out.mediation = std::move(m.value());
    }
    if (section.contains("network")) {
        auto n = readSdk(r.at("network"), section.at("network"), networkFormats, true);
        if (!n) return n.error();
        out.network = std::move(n.value());
    }
    if (section.contains("faults")) {
        auto f = readFaults(r.at("faults"), section.at("faults"));
        if (!f) return f.error();
        out.faults = f.value();
    }
    return out;
}

}  // namespace sim::ads
