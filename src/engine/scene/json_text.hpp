#pragma once
// Reading JSON files for the scene layer: syntax errors come back with their
// line and column, and files nested deeper than a scene can sensibly be are
// refused before they are built into a value.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace engine {

// Far above what a 64-level object tree needs (each level costs two), low
// enough that no later recursive walk of the value can exhaust the stack.
inline constexpr int kMaxJsonDepth = 200;

// `display` is how messages name the file.
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display);
Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& display);

}  // namespace engine
