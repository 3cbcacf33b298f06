/*
 * Reads the JSON sections of the simulated services into typed structs, starting from defaults and
 * stopping at the first value that does not fit. A SectionReader carries the place in the file
 * down through nested keys, so an error can name the exact field. readSection picks the reader by
 * section name and serves both entry points: checkServiceSection throws its result away,
 * readServiceSections collects the sections in one struct. mergeSection works on the raw JSON and
 * checks nothing, so a merged section has to be read or checked afterwards.
 */
#include "app/service_sections.hpp"

#include <cmath>
#include <span>

#include "app/field_reader.hpp"
#include "app/json_text.hpp"

namespace parkour::app {

using engine::Error;
using engine::Result;
using engine::Status;
using nlohmann::json;

namespace {

// Walks one section's JSON, each nested object adding its key to the prefix.
class SectionReader {
public:
    explicit SectionReader(std::string where) : where_(std::move(where)) {}
    const std::string& where() const { return where_; }
    // Returns a longer reader and leaves this one as it is. From s.json: "geo", the key status
    // gives s.json: "geo": "status", and fail() puts its message after that.
    SectionReader at(std::string_view key) const { return SectionReader(where_ + ": " + inQuotes(key)); }
    Error fail(const std::string& what) const { return Error{where_ + " " + what}; }

    // Checks the shape only: the value is an object and its keys are all in the list. A missing
    // key is fine here, and the values are left to the field readers.
    Status object(const json& j, std::span<const std::string_view> keys) const {
        if (!j.is_object()) return fail("must be an object, not " + std::string(j.type_name()));
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (auto k : keys) known = known || k == it.key();
            if (!known) return fail("has an unknown key " + inQuotes(it.key()) + " (known: " + quotedList(keys) + ")");
        }
        return {};
    }
    // A value that is no string skips the loop and ends in the same message as an unknown word.
    Result<std::string> oneOf(const json& j, std::span<const std::string_view> values) const {
        if (j.is_string())
            for (auto v : values)
                if (v == j.get_ref<const std::string&>()) return std::string(v);
        return fail("must be one of " + quotedList(values) + ", not " + j.dump());
    }
    Result<double> seconds(const json& j) const {
        // The type test comes first because get<double>() throws on a value that is not a number
        // or boolean. Zero passes; a negative number does not.
        if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0)
            return fail("must be a number of seconds, 0 or more, not " + j.dump());
        return j.get<double>();
    }
    Result<std::string> text(const json& j) const {
        if (!j.is_string()) return fail("must be a string, not " + j.dump());
        return j.get<std::string>();
    }
    Result<bool> flag(const json& j) const {
        if (!j.is_boolean()) return fail("must be true or false, not " + j.dump());
        return j.get<bool>();
    }

private:
    std::string where_;
};

// Reads `key` of `o` into `out` through `read` when present.
template <class T, class Read>
Status optionalField(const SectionReader& r, const json& o, std::string_view key, T& out, Read read) {
    // An absent key leaves out at the default its struct gave it. A key that is present with null
    // is not absent: it goes to read, which decides whether null is allowed. On an error out is
    // left unchanged.
    auto it = o.find(std::string(key));
    if (it == o.end()) return {};
    auto v = read(r.at(key), *it);
    if (!v) return v.error();
    out = std::move(v.value());
    return {};
}

auto secondsOf = [](const SectionReader& r, const json& j) { return r.seconds(j); };
auto textOf = [](const SectionReader& r, const json& j) { return r.text(j); };
auto flagOf = [](const SectionReader& r, const json& j) { return r.flag(j); };
// A string, or null for "none".
auto nameOrNull = [](const SectionReader& r, const json& j) -> Result<std::optional<std::string>> {
    // Null succeeds with an empty optional, which is different from an Error. For the number 5 the
    // message becomes "must be a string, not 5 or null".
    if (j.is_null()) return std::optional<std::string>();
    auto t = r.text(j);
    if (!t) return Error{t.error().message + " or null"};
    return std::optional<std::string>(t.value());
};

Result<RemoteConfigSection> readRemoteConfig(const SectionReader& r, const json& j) {
    static constexpr std::string_view keys[] = {"status", "reason", "throttle_end", "latency", "values"};
    static constexpr std::string_view statuses[] = {"success", "failure", "pending", "throw"};
    static constexpr std::string_view reasons[] = {"invalid", "throttled", "error"};
    if (Status s = r.object(j, keys); !s) return s.error();
    RemoteConfigSection out;
    // Each later field is read only while s is still good, so s keeps the first error and the
    // fields after it are not looked at. The other section readers chain their fields the same
    // way.
    Status s = optionalField(r, j, "status", out.status, [](const SectionReader& f, const json& v) { return f.oneOf(v, statuses); });
    if (s) s = optionalField(r, j, "reason", out.reason, [](const SectionReader& f, const json& v) -> Result<std::optional<std::string>> {
        auto o = f.oneOf(v, reasons);
        if (!o) return o.error();
        return std::optional<std::string>(o.value());
    });
    if (s) s = optionalField(r, j, "throttle_end", out.throttleEnd, [](const SectionReader& f, const json& v) -> Result<std::optional<double>> {
        auto o = f.seconds(v);
        if (!o) return o.error();
        return std::optional<double>(o.value());
    });
    if (s) s = optionalField(r, j, "latency", out.latency, secondsOf);
    // The keys inside values are free, so the object is taken whole with no check of its names or
    // contents.
    if (s) s = optionalField(r, j, "values", out.values, [](const SectionReader& f, const json& v) -> Result<json> {
        if (!v.is_object()) return f.fail("must be an object of keys and values, not " + std::string(v.type_name()));
        return v;
    });
    if (!s) return s.error();
    return out;
}

Result<AnalyticsSection> readAnalytics(const SectionReader& r, const json& j) {
    static constexpr std::string_view keys[] = {"dependencies", "latency"};
    static constexpr std::string_view deps[] = {"available", "unavailable", "throw"};
    if (Status s = r.object(j, keys); !s) return s.error();
    AnalyticsSection out;
    Status s = optionalField(r, j, "dependencies", out.dependencies, [](const SectionReader& f, const json& v) { return f.oneOf(v, deps); });
    if (s) s = optionalField(r, j, "latency", out.latency, secondsOf);
    if (!s) return s.error();
    return out;
}

Result<GeoSection> readGeo(const SectionReader& r, const json& j) {
    static constexpr std::string_view keys[] = {"answer", "status", "unreachable"};
    if (Status s = r.object(j, keys); !s) return s.error();
    // The keys are known to be valid by now, so counting them is enough: {"answer": "US",
    // "status": 404} is refused, while {} passes and keeps the defaults.
    if (j.size() > 1) return r.fail("takes one of " + quotedList(keys) + ", not several");
    GeoSection out;
    Status s = optionalField(r, j, "answer", out.answer, [](const SectionReader& f, const json& v) -> Result<std::optional<std::string>> {
        auto t = f.text(v);
        if (!t) return t.error();
        return std::optional<std::string>(t.value());
    });
    if (s) s = optionalField(r, j, "status", out.status, [](const SectionReader& f, const json& v) -> Result<std::optional<int>> {
        // The range is tested on the wide integer before the cast to int. 4294967496 would
        // otherwise commonly wrap to 200 and pass as a good status. A value written as 200.0 is a
        // float in JSON and is refused.
        if (!v.is_number_integer() || v.get<long long>() < 100 || v.get<long long>() > 599)
            return f.fail("must be an HTTP status code from 100 to 599, not " + v.dump());
        return std::optional<int>(static_cast<int>(v.get<long long>()));
    });
    if (s) s = optionalField(r, j, "unreachable", out.unreachable, [](const SectionReader& f, const json& v) -> Result<bool> {
        // False is refused too, so the key's presence alone means the service is unreachable.
        if (v != json(true)) return f.fail("must be true (leave it out for a reachable service), not " + v.dump());
        return true;
    });
    if (!s) return s.error();
    return out;
}

Result<ReviewSection> readReview(const SectionReader& r, const json& j) {
    static constexpr std::string_view keys[] = {"request_error", "launch_error"};
    if (Status s = r.object(j, keys); !s) return s.error();
    ReviewSection out;
    Status s = optionalField(r, j, "request_error", out.requestError, nameOrNull);
    if (s) s = optionalField(r, j, "launch_error", out.launchError, nameOrNull);
    if (!s) return s.error();
    return out;
}

// Reads one section into `out`.
Status readSection(const SectionReader& r, std::string_view name, const json& v, ServiceSections& out) {
    static constexpr std::string_view networks[] = {"offline", "carrier", "wifi"};
    // Moves a good result into its field, or returns the error with the field untouched. It is
    // generic because each section has its own type.
    auto store = [](auto result, auto& field) -> Status {
        if (!result) return result.error();
        field = std::move(result.value());
        return {};
    };
    if (name == "network") return store(r.oneOf(v, networks), out.network);
    if (name == "remote_config") return store(readRemoteConfig(r, v), out.remoteConfig);
    if (name == "analytics") return store(readAnalytics(r, v), out.analytics);
    if (name == "geo") return store(readGeo(r, v), out.geo);
    if (name == "review") return store(readReview(r, v), out.review);
    // This reader lives elsewhere and takes the place as plain text, so where() is handed over in
    // place of the SectionReader.
    if (name == "ads") return store(::sim::ads::readAdSimProfile(v, r.where()), out.ads);
    return Error{r.fail("is not a service section (known: " + quotedList(kServiceSections) + ")").message};
}

}  // namespace

bool isServiceSection(std::string_view name) {
    for (auto s : kServiceSections)
        if (s == name) return true;
    return false;
}

// Reads into a scratch struct, so a check accepts exactly what readServiceSections accepts for the
// same section.
Status checkServiceSection(const std::string& where, std::string_view name, const json& value) {
    ServiceSections scratch;
    return readSection(SectionReader(where + ": " + inQuotes(name)), name, value, scratch);
}

// Expects an object, or null, which iterates as empty and gives the defaults. nlohmann::json keeps
// its keys sorted, so with errors in both "geo" and "network" the one in "geo" is reported,
// whatever their order in the file.
Result<ServiceSections> readServiceSections(const json& sections, const std::string& where) {
    ServiceSections out;
    for (auto it = sections.begin(); it != sections.end(); ++it)
        if (Status s = readSection(SectionReader(where + ": " + inQuotes(it.key())), it.key(), it.value(), out); !s)
            return s.error();
    return out;
}

// The merge reaches into nested objects, but arrays and plain values are replaced whole. With
// {"status": "failure", "latency": 2} stored, a value of {"latency": null} leaves {"status":
// "failure"}, and the next read gives latency its default of 0 again. A plain value such as
// "offline" for "network" takes the last branch.
void mergeSection(json& sections, const std::string& name, const json& value) {
    if (value.is_object() && sections.contains(name) && sections[name].is_object())
        sections[name].merge_patch(value);
    else if (value.is_object()) {
        json fresh = json::object();
        fresh.merge_patch(value);  // nulls in a first value remove nothing but themselves
        sections[name] = std::move(fresh);
    } else
        sections[name] = value;
}

}  // namespace parkour::app
