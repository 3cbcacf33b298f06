/*
 * Reads single values out of one JSON object and turns each problem into an error that names its
 * place. A caller runs check first, then the typed readers, which share a pattern: an absent key
 * is success or "missing", a wrong type or range is an error, and `out` is written only once the
 * value has passed. A default set beforehand therefore survives both absence and failure.
 */
#include "engine/scene/asset_fields.hpp"

#include <cmath>

#include "engine/scene/field_codec.hpp"

namespace engine {

namespace {
// A ": " in the place means it already points inside the file, so later keys join with a dot:
// "a.json" gives "a.json: layers", and "a.json: layers[0]" gives "a.json: layers[0].speed".
bool nested(const std::string& where) { return where.find(": ") != std::string::npos; }
}  // namespace

std::string AssetFields::at(std::string_view key) const {
    return where_ + (nested(where_) ? "." : ": ") + std::string(key);
}

std::string AssetFields::at(std::string_view key, std::size_t index) const {
    return at(key) + "[" + std::to_string(index) + "]";
}

Error AssetFields::error(std::string_view key, std::string_view message) const {
    return Error{at(key) + ": " + std::string(message)};
}

Status AssetFields::check(std::initializer_list<std::string_view> allowed) const {
    // This has to come first: has() is false for a non-object, so without it the optional readers
    // would take a wrong value for an empty object.
    if (!j_.is_object()) return Error{where_ + ": expected an object, got " + describeJson(j_)};
    for (auto it = j_.begin(); it != j_.end(); ++it) {
        bool known = false;
        for (auto k : allowed) known = known || it.key() == k;
        if (known) continue;
        std::string names;
        for (auto k : allowed) names += (names.empty() ? "" : ", ") + std::string(k);
        return error(it.key(), "unknown key (valid keys: " + names + ")");
    }
    return Status::success();
}

Status AssetFields::text(std::string_view key, std::string& out, bool required) const {
    if (!has(key)) return required ? Status(error(key, "missing")) : Status::success();
    const auto& v = j_.at(key);
    if (!v.is_string()) return error(key, "expected a string, got " + describeJson(v));
    out = v.get<std::string>();
    return Status::success();
}

Status AssetFields::number(std::string_view key, float& out, float min, float max, bool required) const {
    if (!has(key)) return required ? Status(error(key, "missing")) : Status::success();
    const auto& v = j_.at(key);
    if (!v.is_number()) return error(key, "expected a number, got " + describeJson(v));
    double d = v.get<double>();
    // Compared as a double, before narrowing, so a value too large for a float is refused rather
    // than converted. Both bounds are allowed values.
    if (!std::isfinite(d) || d < min || d > max)
        return error(key, describeJson(v) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    out = static_cast<float>(d);
    return Status::success();
}

Status AssetFields::integer(std::string_view key, int& out, bool required) const {
    if (!has(key)) return required ? Status(error(key, "missing")) : Status::success();
    const auto& v = j_.at(key);
    // Goes by how the number was written: 2 passes, while 2.0 is a floating-point value in JSON
    // and is refused.
    if (!v.is_number_integer()) return error(key, "expected an integer, got " + describeJson(v));
    long long n = v.get<long long>();
    // The range is symmetric, so -2147483648 is refused too.
    if (n < -2147483647LL || n > 2147483647LL) return error(key, describeJson(v) + " is out of range");
    out = static_cast<int>(n);
    return Status::success();
}

Status AssetFields::boolean(std::string_view key, bool& out) const {
    if (!has(key)) return Status::success();
    const auto& v = j_.at(key);
    if (!v.is_boolean()) return error(key, "expected true or false, got " + describeJson(v));
    out = v.get<bool>();
    return Status::success();
}

Status AssetFields::color(std::string_view key, Color& out) const {
    if (!has(key)) return Status::success();
    const auto& v = j_.at(key);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        return error(key, "expected [r, g, b] or [r, g, b, a], got " + describeJson(v));
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red. Channels gather here so that a bad
    // third one leaves `out` untouched.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || v[i].get<double>() < 0 || v[i].get<double>() > 1)
            return error(key, "channel " + std::to_string(i) + " must be a number from 0 to 1, got " + describeJson(v[i]));
        c[i] = v[i].get<float>();
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return Status::success();
}

Result<const nlohmann::json*> AssetFields::list(std::string_view key) const {
    // Static because its address is returned and must outlive the call. A list that is present is
    // returned as a pointer into the caller's document, valid only as long as that document is.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!has(key)) return &empty;
    const auto& v = j_.at(key);
    if (!v.is_array()) return error(key, "expected an array, got " + describeJson(v));
    return &v;
}

}  // namespace engine
