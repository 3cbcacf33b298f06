#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/journal.hpp"
#include "engine/world/world.hpp"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), output_(std::make_unique<NullAudioOutput>()) {
    pauseListener_ = world.addPauseListener([this](bool paused) { output_->pause(paused); });
    // In frames only, not the driver's ticks between them: a scene built at
    // the end of a frame starts its music, and its sound controller's first
    // frame mutes it; both reach the device in that next frame together.
    // The tick lives as long as this service: the world drops its ticks
    // before it destroys its services.
    world.addServiceTick([this] {
        if (world_.inFrame()) output_->update();
    });
}

AudioSystem::~AudioSystem() { world_.removePauseListener(pauseListener_); }

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> out) {
    output_ = out ? std::move(out) : std::make_unique<NullAudioOutput>();
    if (world_.applicationPaused()) output_->pause(true);
    prune();
    for (const auto& v : voices_)
        if (v.loop) output_->start(v.id, v.clip, gainOf(v), v.pitch, true);
}

AudioMixer& AudioSystem::mixer(const AudioMixerRef& definition) {
    // A file read by several scenes and templates is one mixer; an inline one is its own.
    std::string key = definition->source;
    if (key.empty()) {
        key = '#';
        key += std::to_string(reinterpret_cast<std::uintptr_t>(definition.get()));
    }
    auto& slot = mixers_[key];
    if (!slot) {
        slot = std::make_unique<AudioMixer>(definition, world_.journal(), world_.logger());
        slot->setOnChange([this] { relevel(); });
    }
    return *slot;
}

float AudioSystem::gainOf(const Voice& v) const { return v.volume * (v.mixer ? v.mixer->groupGain(v.group) : 1.0f); }

void AudioSystem::prune() const {
    double now = world_.time().realtimeSinceStartup();
    std::erase_if(voices_, [now](const Voice& v) { return v.end <= now; });
}

VoiceId AudioSystem::play(const AudioClipRef& clip, float volume, float pitch, bool loop, const AudioMixerRef& mixerDef,
                          int group) {
    if (!clip) return 0;
    prune();
    Voice v;
    v.id = nextId_++;
    v.clip = clip;
    v.pitch = pitch;
    v.loop = loop;
    v.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    v.mixer = mixerDef ? &mixer(mixerDef) : nullptr;
    v.group = group;
    float speed = std::isfinite(pitch) ? std::max(std::abs(pitch), 0.01f) : 1.0f;
    v.end = loop ? std::numeric_limits<double>::infinity()
                 : world_.time().realtimeSinceStartup() + clip->length() / speed;
    // An empty (silent) clip still counts as played once, for the journal.
    world_.journal().record("sound", {{"clip", clip->name}});
    output_->start(v.id, clip, gainOf(v), pitch, loop);
    if (v.end > world_.time().realtimeSinceStartup()) voices_.push_back(v);
    return v.id;
}

void AudioSystem::stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    output_->stop(id);
    voices_.erase(it);
}

bool AudioSystem::playing(VoiceId id) const {
    if (id == 0) return false;
    prune();
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

std::size_t AudioSystem::voiceCount() const {
    prune();
    return voices_.size();
}

void AudioSystem::relevel() {
    for (const auto& v : voices_)
        if (v.mixer) output_->setGain(v.id, gainOf(v));
}

}  // namespace engine
