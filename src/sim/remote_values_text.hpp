#pragma once
// The reader of remote values: a file's or a web answer's text as the values
// object ({KEY: VALUE, ...}). Pure: the fetch (remote_values_source.hpp)
// hands it the text; the fuzz target reads it alone.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"
#include "engine/core/result.hpp"

namespace parkour::sim {

// At most 1 MB, nested at most 32 deep.
inline constexpr engine::JsonLimits kRemoteValueLimits{1u << 20, 32};

// `where` names the location in messages.
engine::Result<nlohmann::json> parseRemoteValues(std::string_view text, const std::string& where);

// An Error unless what was parsed is a JSON object.
engine::Result<nlohmann::json> remoteValuesObject(engine::Result<nlohmann::json> parsed, const std::string& where);

}  // namespace parkour::sim
