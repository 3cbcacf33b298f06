#pragma once
// RIFF/WAVE reading and writing. Reads PCM at 8, 16, 24 or 32 bits and 32-bit
// float (format 1, 3, or the extensible form of either), 1 to 8 channels,
// converting to 16-bit; writes 16-bit PCM. Everything else is an Error that
// says what the file holds. dr_wav and libsndfile would read more formats; the
// game ships short PCM effects only, and a page of checked parsing keeps the
// engine free of another library for them.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/result.hpp"

namespace engine {

inline constexpr std::size_t kMaxWavBytes = 64u << 20;

// `display` names the file in messages.
Result<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, const std::string& display);
Result<AudioClip> readWav(const std::filesystem::path& file, const std::string& display);
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

}  // namespace engine
