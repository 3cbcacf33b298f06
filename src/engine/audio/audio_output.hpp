#pragma once
// Where sounds go. Headless runs and tests use the null device, which plays
// nothing; the window plays through SDL2 (src/audio_out). The audio system,
// not the device, records every voice start in the journal ("sound": clip),
// so a run journals the same whichever device plays it.

#include <cstdint>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceId = std::uint64_t;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a voice; `gain` is linear (source volume × mixer groups). The
    // device may keep the clip for as long as the voice plays.
    virtual void start(VoiceId id, const AudioClipRef& clip, float gain, float pitch, bool loop) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void setGain(VoiceId id, float gain) = 0;
    // The app went to the background (true) or came back (false): sound holds
    // where it is and goes on from there.
    virtual void pause(bool) {}
    // Once a frame, in its service pass (after the update pass and routines,
    // before the scene switch at its end), on the main thread: a device that
    // gathers a frame's changes hands them over here.
    virtual void update() {}
};

class NullAudioOutput final : public AudioOutput {
public:
    void start(VoiceId, const AudioClipRef&, float, float, bool) override {}
    void stop(VoiceId) override {}
    void setGain(VoiceId, float) override {}
};

}  // namespace engine
