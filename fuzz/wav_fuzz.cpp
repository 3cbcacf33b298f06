// libFuzzer target: WAV decoding on any bytes. It gives a clip or an error,
// never a crash; a clip it gives has a usable rate and channel count and
// whole frames, and writes out and decodes back to the same samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/wav.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = engine::decodeWav(std::span<const std::uint8_t>(data, size), "fuzz.wav");
    if (!clip) {
        if (clip.error().message.rfind("fuzz.wav", 0) != 0) std::abort();
        return 0;
    }
    const engine::AudioClip& c = clip.value();
    if (c.sampleRate <= 0 || c.channels < 1 || c.channels > 8) std::abort();
    if (c.samples.size() % static_cast<std::size_t>(c.channels) != 0) std::abort();
    auto again = engine::decodeWav(engine::encodeWav(c), "again.wav");
    if (!again || again.value().samples != c.samples || again.value().channels != c.channels ||
        again.value().sampleRate != c.sampleRate)
        std::abort();
    return 0;
}
