#pragma once
// Reading outside JSON text (scenario files) without ever crashing on it:
// a size and nesting limit first, then the parse, with errors that name the
// file and the line and column.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace parkour::app {

inline constexpr std::size_t kMaxJsonBytes = 16u << 20;
inline constexpr int kMaxJsonDepth = 64;

// "line L, column C" of a byte offset.
std::string textPosition(std::string_view text, std::size_t offset);

// A number for messages: whole numbers without a fraction ("20", not "20.0").
std::string numberText(double v);

engine::Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& file);
engine::Result<std::string> readTextFile(const std::filesystem::path& path);

}  // namespace parkour::app
