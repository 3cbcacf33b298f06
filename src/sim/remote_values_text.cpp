/*
 * Turns text into a remote values object in two steps: parsing under the limits, then checking the
 * top-level type.
 */
#include "sim/remote_values_text.hpp"

namespace parkour::sim {

engine::Result<nlohmann::json> remoteValuesObject(engine::Result<nlohmann::json> parsed, const std::string& where) {
    if (!parsed) return parsed.error();
    // An array such as [1] is refused as "array"; an empty object passes.
    if (!parsed.value().is_object())
        return engine::Error{where + ": remote values must be a JSON object of KEY: VALUE, not " +
                             std::string(parsed.value().type_name())};
    return parsed;
}

engine::Result<nlohmann::json> parseRemoteValues(std::string_view text, const std::string& where) {
    return remoteValuesObject(engine::parseJsonText(text, where, kRemoteValueLimits), where);
}

}  // namespace parkour::sim
