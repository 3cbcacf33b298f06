/*
 * Makes voices from clips and mixes them into output blocks. The output is cleared, each
 * unfinished voice adds its interpolated samples under a gain ramp, and the sum is clamped at the
 * end. Position, gain and the finished mark live in the voice itself, so the next block continues
 * only if the caller passes the same voices again.
 */
#include "audio_out/voice_mix.hpp"

#include <algorithm>
#include <cmath>

namespace audio_out {

namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

// In a stereo clip, frame 5 of channel 1 is samples[11].
float sampleAt(const MixVoice& v, std::size_t frame, int channel) {
    return v.samples[frame * static_cast<std::size_t>(v.channels) + static_cast<std::size_t>(channel)] * kSampleScale;
}

// Moves the voice one output frame on; false once a one-shot has run out.
bool advance(MixVoice& v) {
    v.position += v.step;
    const double length = static_cast<double>(v.frames);
    if (v.position >= 0 && v.position < length) return true;
    if (!v.loop) return false;
    // fmod copes with a step longer than the clip. With length 100, position 100.5 wraps to 0.5;
    // going backwards, -0.5 stays negative and the next line makes it 99.5.
    v.position = std::fmod(v.position, length);
    if (v.position < 0) v.position += length;
    return true;
}

void mixOne(MixVoice& v, std::span<float> out, int channels, std::size_t frames) {
    if (v.frames == 0 || !v.samples) {
        v.finished = true;
        return;
    }
    const float startGain = v.gain;
    const float endGain = v.stopping ? 0.0f : v.targetGain;
    // The caller has ruled out zero frames. Going from 0 to 1 over 4 frames gives 0.25, 0.5, 0.75
    // and 1, so the last frame lands on the end gain.
    const float slope = (endGain - startGain) / static_cast<float>(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        const float g = startGain + slope * static_cast<float>(f + 1);
        const auto i = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        // The frame after the last is the first again in a loop, silence otherwise.
        const std::size_t next = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : i);
        // At position 99.25 of a 100-frame one-shot, the last sample is played at 0.75 of its
        // level.
        const float fade = i + 1 < v.frames || v.loop ? 1.0f : 1.0f - frac;
        float* frame = out.data() + f * static_cast<std::size_t>(channels);
        for (int c = 0; c < channels; ++c) {
            const int from = std::min(c, v.channels - 1);
            const float a = sampleAt(v, i, from), b = sampleAt(v, next, from);
            frame[c] += g * fade * (a + (b - a) * frac);
        }
        if (!advance(v)) {
            v.finished = true;
            break;
        }
    }
    // The next block's ramp starts here, which keeps the gain continuous between blocks.
    v.gain = endGain;
    if (v.stopping) v.finished = true;
}

}  // namespace

MixVoice makeVoice(engine::VoiceId id, const engine::AudioClip& clip, float gain, float pitch, bool loop,
                   int deviceRate) {
    MixVoice v;
    v.id = id;
    v.samples = clip.samples.empty() ? nullptr : clip.samples.data();
    v.frames = clip.frames();
    v.channels = std::max(clip.channels, 1);
    // As the audio system times it: at least 1/100 of the clip's speed.
    const float speed = std::isfinite(pitch) ? std::copysign(std::max(std::abs(pitch), 0.01f), pitch) : 1.0f;
    // A 44100 Hz clip at pitch 1 on a 48000 Hz device moves 0.91875 clip frames per output frame.
    v.step = static_cast<double>(clip.sampleRate) * speed / std::max(deviceRate, 1);
    // Backwards play starts on the last frame; from 0, a one-shot would end after a single output
    // frame.
    v.position = v.step < 0 && v.frames > 0 ? static_cast<double>(v.frames - 1) : 0.0;
    v.gain = v.targetGain = std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
    v.loop = loop;
    return v;
}

void mixVoices(std::span<MixVoice> voices, std::span<float> out, int channels) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (channels < 1) return;
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
    if (frames == 0) return;
    for (MixVoice& v : voices)
        if (!v.finished) mixOne(v, out, channels, frames);
    // Clamped only after all voices are in, so 0.8 and 0.7 give 1, while 0.8, 0.7 and -0.6 still
    // give 0.9.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace audio_out
