#pragma once
// JSON helpers of the runner: scenario text goes through the engine's checked
// reader with the runner's own limits.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"

namespace parkour::app {

inline constexpr engine::JsonLimits kScenarioLimits{16u << 20, 64};

using engine::textPosition;

// A number for messages: whole numbers without a fraction ("20", not "20.0").
std::string numberText(double v);

inline engine::Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& file) {
    return engine::parseJsonText(text, file, kScenarioLimits);
}
inline engine::Result<std::string> readTextFile(const std::filesystem::path& path) {
    return engine::readTextFile(path, path.string(), kScenarioLimits.maxBytes);
}

}  // namespace parkour::app
