/*
 * Plays a source's sounds through the world's AudioSystem, keeping only voice ids, where 0 means
 * no voice. Play restarts the single main voice, while one-shots overlap and are tracked in a
 * list. Disabling the source stops both kinds.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/world/world.hpp"

namespace engine {

VoiceId AudioSource::startVoice(const AudioClipRef& c, float vol, bool looping) {
    if (!c) return 0;
    // Muting starts the voice at zero volume instead of skipping it.
    return world().service<AudioSystem>().play(c, mute ? 0.0f : vol, pitch, looping, output.mixer, output.groupIndex);
}

void AudioSource::Play() {
    auto& audio = world().service<AudioSystem>();
    if (voice_) audio.stop(voice_);
    voice_ = startVoice(clip, volume, loop);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    auto& audio = world().service<AudioSystem>();
    // Finished one-shots are dropped here, which keeps the list from growing with every call.
    std::erase_if(oneShots_, [&](VoiceId id) { return !audio.playing(id); });
    if (VoiceId id = startVoice(oneShot, volume * volumeScale, false)) oneShots_.push_back(id);
}

void AudioSource::Stop() {
    auto& audio = world().service<AudioSystem>();
    if (voice_) audio.stop(voice_);
    voice_ = 0;
    for (VoiceId id : oneShots_) audio.stop(id);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return voice_ && world().service<AudioSystem>().playing(voice_); }

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

}  // namespace engine
