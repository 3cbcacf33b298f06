#pragma once
// Sound through an SDL2 audio device: the mixing output's blocks, pulled by
// SDL's callback on its own thread. Opened when the game plays in a window;
// headless runs keep the engine's null device.

#include <memory>
#include <string>

#include "audio_out/mixing_output.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/result.hpp"

namespace engine {
class World;
}

namespace audio_out {

class SdlAudioOutput final : public engine::AudioOutput {
public:
    // An Error naming what SDL said when there is no audio driver or device
    // (a machine without sound, a virtual display without a sound server).
    static engine::Result<std::unique_ptr<SdlAudioOutput>> open();
    ~SdlAudioOutput() override;

    void start(engine::VoiceId id, const engine::AudioClipRef& clip, float gain, float pitch, bool loop) override;
    void stop(engine::VoiceId id) override;
    void setGain(engine::VoiceId id, float gain) override;
    void pause(bool paused) override;
    void update() override { mixing_->update(); }

    MixingOutput& mixing() { return *mixing_; }

    // For the log: driver, rate and channels.
    const std::string& description() const { return description_; }

private:
    SdlAudioOutput() = default;
    static void callback(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0;
    std::unique_ptr<MixingOutput> mixing_;
    std::string description_;
};

// Plays the world's sound through SDL from now on; when no device opens, a
// warning says why and the world keeps the null device (silence, same journal).
void useSdlAudio(engine::World& world);

}  // namespace audio_out
