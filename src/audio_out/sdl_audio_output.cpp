#include "audio_out/sdl_audio_output.hpp"

#include <span>

#include <SDL2/SDL.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/logger.hpp"
#include "engine/world/world.hpp"

namespace audio_out {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBlockFrames = 1024;  // about 21 ms: short enough for a tap's click, long enough not to starve

engine::Error sdlError(const std::string& what) { return engine::Error{what + ": " + SDL_GetError()}; }

}  // namespace

engine::Result<std::unique_ptr<SdlAudioOutput>> SdlAudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return sdlError("cannot start SDL audio");
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput);  // from here on it quits the subsystem
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // The device's own rate spares SDL a second resampling; format and
    // channels stay ours and SDL converts them for the device.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (out->device_ == 0) return sdlError("no audio device");
    const char* driver = SDL_GetCurrentAudioDriver();
    out->description_ = std::string(driver ? driver : "unknown driver") + ", " + std::to_string(have.freq) + " Hz, " +
                        std::to_string(have.channels) + " channels";
    out->mixing_ = std::make_unique<MixingOutput>(have.freq, have.channels);
    // A device opens paused: the callback first runs after this, and SDL's
    // device lock makes the mixing output visible to it.
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    std::span<float> block(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    out->mixing_->render(block);
}

void SdlAudioOutput::start(engine::VoiceId id, const engine::AudioClipRef& clip, float gain, float pitch, bool loop) {
    mixing_->start(id, clip, gain, pitch, loop);
}
void SdlAudioOutput::stop(engine::VoiceId id) { mixing_->stop(id); }
void SdlAudioOutput::setGain(engine::VoiceId id, float gain) { mixing_->setGain(id, gain); }
void SdlAudioOutput::pause(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void useSdlAudio(engine::World& world) {
    auto out = SdlAudioOutput::open();
    if (!out) {
        world.logger().warning("Cannot open an audio device (" + out.error().message + "): playing without sound.");
        return;
    }
    world.logger().log("Sound through SDL audio (" + out.value()->description() + ")");
    world.service<engine::AudioSystem>().setOutput(std::move(out.value()));
}

}  // namespace audio_out
