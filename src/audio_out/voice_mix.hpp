#pragma once
// The sum the audio callback plays: every voice read from its clip at its own
// speed (clip rate × pitch ÷ device rate, linearly interpolated), times its
// linear gain, added into interleaved float frames and clipped to -1..1. A
// pure function of the voices and the buffer, so it is tested without a
// device; it allocates nothing.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/audio_output.hpp"

namespace audio_out {

struct MixVoice {
    engine::VoiceId id = 0;
    const std::int16_t* samples = nullptr;  // interleaved by channel
    std::size_t frames = 0;
    int channels = 1;
    double position = 0;  // in clip frames
    double step = 1;      // clip frames per output frame; negative plays backwards
    float gain = 0;       // linear, now
    float targetGain = 0; // reached by the end of the next block: changes glide, not click
    bool loop = false;
    bool stopping = false;  // glides to silence over one block, then finishes
    bool finished = false;  // played out; contributes nothing
};

// The voice for a clip started at `gain` and `pitch` on a device of `deviceRate`.
MixVoice makeVoice(engine::VoiceId id, const engine::AudioClip& clip, float gain, float pitch, bool loop,
                   int deviceRate);

// Overwrites `out` (`channels` floats a frame) with the voices' sum and
// advances them. A mono clip goes to every channel; a clip with channels goes
// channel to channel, its last one repeated into any more the device has.
void mixVoices(std::span<MixVoice> voices, std::span<float> out, int channels);

}  // namespace audio_out
