#pragma once
// Reading outside JSON (scenes, templates, scenarios, device profiles) without
// ever crashing on it: a size and a nesting limit first, then the parse, with
// errors that name the file and the line and column.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 16u << 20;
    // Deep nesting is refused before parsing: the parser would cope, but
    // every later walk over the value recurses.
    int maxDepth = 200;
};

// "line L, column C" of a byte offset.
std::string textPosition(std::string_view text, std::size_t offset);

// `display` is how messages name the file ("data/scenes/startup.json").
Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& display, JsonLimits limits = {});
Result<std::string> readTextFile(const std::filesystem::path& file, const std::string& display,
                                 std::size_t maxBytes = JsonLimits{}.maxBytes);
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display,
                                    JsonLimits limits = {});

}  // namespace engine
