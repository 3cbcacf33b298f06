#pragma once
// Where sounds go. The window's SDL2 output comes later; headless runs and
// tests use the null device, which plays nothing and records every start in
// the journal ("sound": clip).

#include <cstdint>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class Journal;

using VoiceId = std::uint64_t;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a voice; `gain` is linear (source volume × mixer groups).
    virtual void start(VoiceId id, const AudioClip& clip, float gain, float pitch, bool loop) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void setGain(VoiceId id, float gain) = 0;
};

class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(Journal& journal) : journal_(journal) {}
    void start(VoiceId id, const AudioClip& clip, float gain, float pitch, bool loop) override;
    void stop(VoiceId) override {}
    void setGain(VoiceId, float) override {}

private:
    Journal& journal_;
};

}  // namespace engine
