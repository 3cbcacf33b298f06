#pragma once
// A sound read from a WAV file: 16-bit samples, interleaved by channel. A clip
// that could not be read is silent (no samples) but keeps its name, so the
// game plays and records it like any other.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;  // file name without extension
    std::string path;  // as authored, relative to the data root
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }  // seconds
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
