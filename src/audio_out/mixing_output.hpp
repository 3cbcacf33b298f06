#pragma once
// The hand-over between the game's main thread and the audio device's
// callback thread. The main thread's start, stop and gain changes go into a
// lock-free ring as commands; the callback takes them at the start of each
// block, mixes its own table of voices and hands the voices it is done with
// back through a second ring. The main thread keeps each voice's clip alive
// until it comes back, so the callback never touches a reference count,
// never allocates and never waits.
//
// Threads: start, stop, setGain, update and heldClips on one thread (the main
// thread); render on one other thread (the device's), or the same one in a
// test. Both may run at once.

#include <array>
#include <cstddef>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "audio_out/spsc_ring.hpp"
#include "audio_out/voice_mix.hpp"
#include "engine/audio/audio_output.hpp"

namespace audio_out {

class MixingOutput final : public engine::AudioOutput {
public:
    // Voices that play at once; a start beyond them is dropped (it comes back at once).
    static constexpr std::size_t kMaxVoices = 64;

    MixingOutput(int sampleRate, int channels);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // Main thread.
    void start(engine::VoiceId id, const engine::AudioClipRef& clip, float gain, float pitch, bool loop) override;
    void stop(engine::VoiceId id) override;
    void setGain(engine::VoiceId id, float gain) override;
    // Takes back finished voices and moves waiting commands into the ring.
    void update() override { flush(); }
    // Clips held for voices the callback has not handed back yet.
    std::size_t heldClips();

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
    static constexpr std::size_t kReturns = 512;
    // A device that stopped calling back (unplugged) holds no more than this.
    static constexpr std::size_t kMaxWaiting = 4096;

    void send(const Command& c);
    void flush();
    void collect();
    void apply(const Command& c);
    MixVoice* find(engine::VoiceId id);

    const int sampleRate_;
    const int channels_;

    // The main thread takes everything on the way back before each command it
    // sends, so what comes back before its next look was then in the command
    // ring or the voice table: the way back never fills.
    SpscRing<Command, kCommands> commands_;
    SpscRing<engine::VoiceId, kReturns> retired_;
    static_assert(kReturns >= kCommands + kMaxVoices);

    // Main thread only.
    std::vector<std::pair<engine::VoiceId, engine::AudioClipRef>> held_;
    std::deque<Command> waiting_;  // when the callback has fallen behind and the ring is full

    // Device thread only.
    std::array<MixVoice, kMaxVoices> voices_{};
    std::size_t live_ = 0;
};

}  // namespace audio_out
