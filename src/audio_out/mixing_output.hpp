#pragma once
// The hand-over between the game's main thread and the audio device's
// callback thread. The main thread's starts, stops and gain changes are
// gathered through the frame and handed over together once a frame
// (update(), from the audio system's per-frame tick) through a lock-free
// ring, so what one frame does is heard together: music started as a scene
// loads and muted by its sound controller a moment later never sounds. The
// callback takes the commands at the start of each block, mixes its own table
// of voices and hands the voices it is done with back through a second ring.
// The main thread keeps each voice's clip alive until it comes back, so the
// callback never touches a reference count, never allocates and never waits.
//
// Threads: start, stop, setGain, update and heldClips on one thread (the
// main thread); render on one other thread (the device's), or the same one
// in a test. Both may run at once.

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "audio_out/spsc_ring.hpp"
#include "audio_out/voice_mix.hpp"
#include "engine/audio/audio_output.hpp"

namespace audio_out {

class MixingOutput final : public engine::AudioOutput {
public:
    // Voices that play at once; a start beyond them is dropped.
    static constexpr std::size_t kMaxVoices = 64;

    MixingOutput(int sampleRate, int channels);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // Main thread: gathered until the next update.
    void start(engine::VoiceId id, const engine::AudioClipRef& clip, float gain, float pitch, bool loop) override;
    void stop(engine::VoiceId id) override;
    void setGain(engine::VoiceId id, float gain) override;
    // Main thread, once a frame: takes back finished voices and hands the
    // gathered commands over (what the ring cannot take waits for the next).
    void update() override;
    // Clips held for voices the callback has not handed back yet.
    std::size_t heldClips() const { return held_.size(); }

    // Device thread: fills `out` (channels() floats a frame) with the next block.
    void render(std::span<float> out);

private:
    struct Command {
        enum class Kind { Start, Stop, Gain } kind = Kind::Stop;
        engine::VoiceId id = 0;
        const engine::AudioClip* clip = nullptr;
        float gain = 0;
        float pitch = 1;
        bool loop = false;
    };
    static constexpr std::size_t kCommands = 256;
    // A device that stopped calling back (unplugged) holds no more than this;
    // the oldest go first.
    static constexpr std::size_t kMaxPending = 4096;

    void gather(const Command& c);
    void collect();
    void apply(const Command& c, std::size_t firstNew);
    MixVoice* find(engine::VoiceId id);

    const int sampleRate_;
    const int channels_;

    // The main thread takes everything on the way back, then hands over at
    // most one ring of commands, once an update. What comes back before its
    // next look was then in the command ring (two rings at most) or the voice
    // table: the way back never fills.
    SpscRing<Command, kCommands> commands_;
    static constexpr std::size_t kReturns = 1024;
    static_assert(kReturns >= 2 * kCommands + kMaxVoices);
    SpscRing<engine::VoiceId, kReturns> retired_;

    // Main thread only.
    std::vector<std::pair<engine::VoiceId, engine::AudioClipRef>> held_;
    std::vector<Command> pending_;

    // Device thread only.
    std::array<MixVoice, kMaxVoices> voices_{};
    std::size_t live_ = 0;
};

}  // namespace audio_out
