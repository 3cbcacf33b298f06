#pragma once
// Scene files go through the engine's checked JSON reader with the scene
// layer's limits.

#include "engine/core/json_text.hpp"

namespace engine {

// Far above what a 64-level object tree needs (each level costs two), low
// enough that no later recursive walk of the value can exhaust the stack.
inline constexpr int kMaxJsonDepth = 200;

inline Result<nlohmann::json> readSceneJsonFile(const std::filesystem::path& file, const std::string& display) {
    return readJsonFile(file, display, JsonLimits{16u << 20, kMaxJsonDepth});
}

}  // namespace engine
