/*
 * Merges a JSON object of device fields into a profile, either from a value in memory or from a
 * file. A table pairs each accepted key with a reader that checks the value's type and range
 * before storing it. The merge looks up each key in that table, runs its reader against a copy of
 * the profile, and replaces the profile only once the whole object has passed. The first problem
 * ends the merge with an error naming the source, the key and the offending value. Loading a file
 * adds size and depth limits, then goes through the same merge.
 */
#include "engine/platform/device_profile.hpp"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Profiles are flat; anything nested deeper than this is not a profile and
// must not cost a deep parse.
constexpr int kMaxDepth = 16;
// A profile is a few hundred bytes; a huge file is a mistake, not a profile.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// A short rendering of an offending value for error messages.
std::string shown(const json& v) {
    // Replace rather than throw on text that is not UTF-8 (a value built in code).
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    // Caps the result at 60 characters: 57 of the value plus the three dots.
    if (s.size() > 60) {
        s.resize(57);
        s += "...";
    }
    return s;
}

// Each field reader checks one JSON value and writes it on success; it
// returns what was wrong (empty when nothing was) and, for an array element,
// where inside the value ("[2]").
struct Problem {
    std::string what;
    std::string at;
    Problem() = default;
    // Left implicit so a reader can return a bare message, or a braced pair of message and
    // position, straight from its return statement.
    Problem(std::string w, std::string a = {}) : what(std::move(w)), at(std::move(a)) {}
    bool empty() const { return what.empty(); }
};

// The upper bound is what an int can hold, so the cast at the end cannot overflow.
Problem readInt(const json& v, int& out, long long minimum) {
    if (!isWholeNumber(v)) return "expected an integer, got " + shown(v);
    const auto n = wholeNumber(v, minimum, std::numeric_limits<int>::max());
    if (!n) {
        // The failed conversion doesn't say which end was crossed, so the value is compared again
        // as a double to pick the message. With a minimum of 0, -5 reports "must be at least 0",
        // while 3000000000 reports "value out of range".
        if (v.get<double>() < static_cast<double>(minimum))
            return "must be at least " + std::to_string(minimum) + ", got " + shown(v);
        return "value out of range, got " + shown(v);
    }
    out = static_cast<int>(*n);
    return {};
}

// Limits the value to float's range although it is read as a double, because callers narrow it to
// float afterwards. `out` is assigned before the range check, so callers pass a local and copy it
// on only after success.
Problem readFiniteNumber(const json& v, double& out) {
    if (!v.is_number()) return "expected a number, got " + shown(v);
    out = v.get<double>();
    if (!std::isfinite(out) || std::fabs(out) > std::numeric_limits<float>::max())
        return "value out of range, got " + shown(v);
    return {};
}

Problem readString(const json& v, std::string& out) {
    if (!v.is_string()) return "expected a string, got " + shown(v);
    out = v.get<std::string>();
    return {};
}

// Builds the quoted list of choices first, since both error messages use it. The comparison is
// exact, so "WiFi" does not match "wifi".
Problem readChoice(const json& v, std::string& out, std::initializer_list<const char*> choices) {
    std::string list;
    for (const char* c : choices) list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
    if (!v.is_string()) return "expected one of " + list + ", got " + shown(v);
    const std::string text = v.get<std::string>();
    for (const char* c : choices)
        if (text == c) {
            out = text;
            return {};
        }
    return "must be one of " + list + ", got " + shown(v);
}

Problem readBattery(const json& v, float& out) {
    double d = 0;
    if (Problem p = readFiniteNumber(v, d); !p.empty()) return p;
    // -1 is the one negative value let through; -0.5 and 1.5 are both refused.
    if (d != -1.0 && (d < 0.0 || d > 1.0))
        return "must be between 0 and 1, or -1 for no battery, got " + shown(v);
    out = static_cast<float>(d);
    return {};
}

Problem readPositiveFloat(const json& v, float& out) {
    double d = 0;
    if (Problem p = readFiniteNumber(v, d); !p.empty()) return p;
    if (d <= 0.0) return "must be greater than 0, got " + shown(v);
    out = static_cast<float>(d);
    return {};
}

Problem readScreen(const json& v, ScreenSize& out) {
    const char* shape = "must be [width, height] with two positive integers, got ";
    if (!v.is_array() || v.size() != 2) return shape + shown(v);
    // Filled locally, so a good width followed by a bad height leaves `out` untouched.
    ScreenSize s;
    int* parts[2] = {&s.w, &s.h};
    for (int i = 0; i < 2; ++i) {
        // The element's own message is dropped for one that shows the whole pair: [1920, 0] fails
        // the minimum of 1 and is reported in full.
        if (!readInt(v[i], *parts[i], 1).empty()) return shape + shown(v);
    }
    out = s;
    return {};
}

// Zero is accepted for each of the four numbers, and the rectangle is not compared with the screen
// size here.
Problem readSafeArea(const json& v, Rect& out) {
    const char* shape = "must be [x, y, width, height] with four numbers, none negative, got ";
    if (!v.is_array() || v.size() != 4) return shape + shown(v);
    double d[4];
    for (int i = 0; i < 4; ++i)
        if (!readFiniteNumber(v[i], d[i]).empty() || d[i] < 0.0) return shape + shown(v);
    out = Rect{static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]), static_cast<float>(d[3])};
    return {};
}

// Replaces the previous list rather than adding to it, so an empty array clears it. A bad element
// is reported with its index, which ends up beside the key, as in "installed_packages[2]".
Problem readPackages(const json& v, std::vector<std::string>& out) {
    if (!v.is_array()) return "expected an array of package names, got " + shown(v);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) return {"expected a string, got " + shown(v[i]), "[" + std::to_string(i) + "]"};
        names.push_back(v[i].get<std::string>());
    }
    out = std::move(names);
    return {};
}

// One accepted key and the reader that stores its value in the matching profile member. A new
// profile field needs a row in the table below before JSON can set it.
struct Field {
    const char* key;
    std::function<Problem(const json&, DeviceProfile&)> read;
};

// Built once, on the first call, and constant afterwards, so pointers to its rows stay valid. Row
// order is also the order in which error messages list the known keys.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        {"memory_mb", [](const json& v, DeviceProfile& p) { return readInt(v, p.memory_mb, 0); }},
        {"graphics_memory_mb", [](const json& v, DeviceProfile& p) { return readInt(v, p.graphics_memory_mb, 0); }},
        {"battery", [](const json& v, DeviceProfile& p) { return readBattery(v, p.battery); }},
        {"model", [](const json& v, DeviceProfile& p) { return readString(v, p.model); }},
        {"os", [](const json& v, DeviceProfile& p) { return readString(v, p.os); }},
        {"sdk_int", [](const json& v, DeviceProfile& p) { return readInt(v, p.sdk_int, 0); }},
        {"unique_id", [](const json& v, DeviceProfile& p) { return readString(v, p.unique_id); }},
        {"refresh_rate", [](const json& v, DeviceProfile& p) { return readInt(v, p.refresh_rate, 1); }},
        {"screen", [](const json& v, DeviceProfile& p) { return readScreen(v, p.screen); }},
        {"safe_area", [](const json& v, DeviceProfile& p) { return readSafeArea(v, p.safe_area); }},
        {"density", [](const json& v, DeviceProfile& p) { return readPositiveFloat(v, p.density); }},
        {"app_version", [](const json& v, DeviceProfile& p) { return readString(v, p.app_version); }},
        {"product_name", [](const json& v, DeviceProfile& p) { return readString(v, p.product_name); }},
        {"notification_permission",
         [](const json& v, DeviceProfile& p) { return readChoice(v, p.notification_permission, {"granted", "denied"}); }},
        {"permission_answer",
         [](const json& v, DeviceProfile& p) { return readChoice(v, p.permission_answer, {"allow", "deny", "ask"}); }},
        {"installed_packages", [](const json& v, DeviceProfile& p) { return readPackages(v, p.installed_packages); }},
        {"network",
         [](const json& v, DeviceProfile& p) { return readChoice(v, p.network, {"offline", "carrier", "wifi"}); }},
    };
    return table;
}

// Null means the key is unknown, which the merge turns into an error.
const Field* findField(const std::string& key) {
    for (const auto& f : fields())
        if (key == f.key) return &f;
    return nullptr;
}

std::string knownKeys() {
    std::string s;
    for (const auto& f : fields()) s += (s.empty() ? "" : ", ") + std::string(f.key);
    return s;
}

Rect fullScreen(const ScreenSize& s) { return Rect{0.0f, 0.0f, static_cast<float>(s.w), static_cast<float>(s.h)}; }

}  // namespace

// The member initialisers are the desktop defaults.
DeviceProfile DeviceProfile::defaults() { return DeviceProfile{}; }

Status DeviceProfile::applyJson(const nlohmann::json& j, std::string_view source) {
    const std::string where(source);
    if (!j.is_object()) return Error{where + ": expected a JSON object of device fields, got " + std::string(j.type_name())};

    // Every key is checked into a copy first, so a bad one leaves this
    // profile exactly as it was.
    DeviceProfile next = *this;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Field* f = findField(it.key());
        if (!f) return Error{where + ": unknown key \"" + it.key() + "\" (known keys: " + knownKeys() + ")"};
        if (Problem p = f->read(it.value(), next); !p.empty())
            return Error{where + ": \"" + it.key() + p.at + "\": " + p.what};
    }
    // `*this` still holds the old values here, so this asks whether the safe area filled the old
    // screen. Going from 1920x1080 with a full safe area to [1080, 2400] makes it 0, 0, 1080,
    // 2400; an area already inset for a notch is kept.
    if (j.contains("screen") && !j.contains("safe_area") && safe_area == fullScreen(screen))
        next.safe_area = fullScreen(next.screen);
    *this = std::move(next);
    return Status::success();
}

// `base` is taken by value, so the merge works on this function's own copy and a failure returns
// just the error. The path serves as the source name in both reading and field errors.
Result<DeviceProfile> DeviceProfile::loadFile(const std::filesystem::path& path, DeviceProfile base) {
    const std::string name = path.string();
    auto parsed = readJsonFile(path, name, JsonLimits{kMaxFileBytes, kMaxDepth});
    if (!parsed) return parsed.error();
    const json& j = parsed.value();
    if (Status s = base.applyJson(j, name); !s) return s.error();
    return base;
}

}  // namespace engine
