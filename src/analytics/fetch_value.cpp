/*
 * Looks up activated remote values and converts their text to a flag, a whole number or a list of
 * texts. The fetch template calls lookup first and hands the text to the reader for the field's
 * type. A reader writes its output only after the conversion has succeeded, so false means that
 * the caller's value is untouched.
 */
#include "analytics/fetch_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/logger.hpp"
#include "engine/world/world.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "platform/json_helper.hpp"

namespace parkour::remote_values {

namespace {

std::string found(std::string_view name, std::string_view value) {
    // The missing blank before the value is how these lines have always read.
    return "Remote Config key '" + std::string(name) + "' found its value'" + std::string(value) + "'.";
}

std::string doubleText(double d) {
    // The shortest round-trip text of a double needs at most 24 characters, so the buffer suffices
    // and "?" is a mere fallback. 3.0 is written as "3".
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

std::string keeping(std::string_view name, const std::string& text, std::string_view wanted) {
    return "Remote Config key '" + std::string(name) + "' has the value '" + text + "', which is not " +
           std::string(wanted) + "; the built-in value stays.";
}

}  // namespace

bool lookup(std::string_view name, std::string& text) {
    engine::World* w = engine::World::current();
    if (w) {
        auto& rc = *w->sdk().remoteConfig;
        const auto keys = rc.keys();
        // A value is requested only for a listed key. With no current world, no such key or an
        // empty result, control reaches the same "not found" line.
        if (std::find(keys.begin(), keys.end(), name) != keys.end())
            if (auto v = rc.getValue(name)) {
                text = v->stringValue();
                return true;
            }
    }
    engine::logger().log("Remote Config key '" + std::string(name) + "' not found.");
    return false;
}

bool readFlag(std::string_view name, const std::string& text, bool& out) {
    auto v = engine::sdk::ConfigValue(text).booleanValue();
    if (!v) {
        engine::logger().warning(keeping(name, text, "a flag (true or false)"));
        return false;
    }
    out = *v;
    engine::logger().log(found(name, out ? "True" : "False"));
    return true;
}

bool readWhole(std::string_view name, const std::string& text, int& out) {
    auto v = engine::sdk::ConfigValue(text).doubleValue();
    if (!v) {
        engine::logger().warning(keeping(name, text, "a number"));
        return false;
    }
    // Truncation comes before the range check, so 2147483647.9 is accepted as 2147483647, and -3.7
    // becomes -3. Both limits are exact as doubles. The log shows the number as delivered, 3.7 and
    // not 3.
    const double t = std::trunc(*v);
    if (t < static_cast<double>(std::numeric_limits<int>::min()) ||
        t > static_cast<double>(std::numeric_limits<int>::max())) {
        engine::logger().warning(keeping(name, text, "a whole number from -2147483648 to 2147483647"));
        return false;
    }
    out = static_cast<int>(t);
    engine::logger().log(found(name, doubleText(*v)));
    return true;
}

bool readList(std::string_view name, const std::string& text, std::vector<std::string>& out) {
    auto list = JsonHelper::FromJson<std::string>(text);
    if (!list) {
        // The parser's message goes into the warning, so the log tells why the text was refused.
        engine::logger().warning(keeping(name, text, "a JSON array of texts (" + list.error().message + ")"));
        return false;
    }
    out = std::move(list.value());
    engine::logger().log(found(name, text));
    return true;
}

void logText(std::string_view name, const std::string& text) { engine::logger().log(found(name, text)); }

void logUnsupported() { engine::logger().log("Unsupported type requested for Remote Config value."); }

}  // namespace parkour::remote_values
