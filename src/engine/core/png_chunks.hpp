#pragma once
// A PNG file's chunk layout, checked before a decoder sees the file. stb_image
// grows its buffer for the compressed picture data to whatever length a chunk
// header claims before it finds the file too short, so a 100-byte sprite or
// model texture could make the game ask for 2 GB. Every chunk must fit in the
// file, and the chunks must run from IHDR to IEND.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace engine {

// What is wrong with the chunks ("chunk \"IDAT\" at byte 57 runs past the end
// of the file"), or nullopt when they hold together. `bytes` starts with the
// PNG signature.
std::optional<std::string> pngChunkProblem(std::span<const std::uint8_t> bytes);

// An image file's bytes for a decoder: at most `maxBytes`, and a PNG (a file
// that starts with the PNG signature) only when its chunks hold together.
// The Error says which.
Result<std::vector<std::uint8_t>> readImageFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
