/*
 * Reads a config value's text as a boolean or a number, returning nothing when the text does not
 * fit.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/sdk/remote_config.hpp"

namespace engine::sdk {

std::optional<bool> ConfigValue::booleanValue() const {
    std::string t = text_;
    // Lowercases a copy, so "YES" reads as true. The unsigned char parameter keeps tolower defined
    // for non-ASCII bytes.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off" || t == "f" || t == "n") return false;
    return std::nullopt;
}

std::optional<double> ConfigValue::doubleValue() const {
    const char* b = text_.data();
    const char* e = b + text_.size();
    double v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // The whole text must be consumed, so "1.5x" is refused; "inf" parses but is not finite.
    if (text_.empty() || ec != std::errc() || p != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace engine::sdk
