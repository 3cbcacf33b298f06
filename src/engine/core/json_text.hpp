#pragma once
// Reading outside JSON (scenes, templates, scenarios, device profiles) without
// ever crashing on it: a size and a nesting limit first, then the parse, with
// errors that name the file and the line and column.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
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

// The value of a whole number, written as an integer or with a zero fraction
// (some writers put 12.0 for 12): every reader of whole numbers uses it, so a
// scene and a device profile read the same text alike. nullopt for anything
// else, fractions, and values outside [minimum, maximum].
std::optional<std::int64_t> wholeNumber(const nlohmann::json& j, std::int64_t minimum, std::int64_t maximum);
// Whether `j` is a whole number of any size (so a reader can tell "not whole"
// from "out of range").
bool isWholeNumber(const nlohmann::json& j);

// "line L, column C" of a byte offset.
std::string textPosition(std::string_view text, std::size_t offset);

// `display` is how messages name the file ("data/scenes/startup.json").
Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& display, JsonLimits limits = {});
Result<std::string> readTextFile(const std::filesystem::path& file, const std::string& display,
                                 std::size_t maxBytes = JsonLimits{}.maxBytes);
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display,
                                    JsonLimits limits = {});

}  // namespace engine
