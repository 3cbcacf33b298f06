#pragma once
// The world's audio: its output device, the live state of each mixer (one per
// mixer file, shared by every scene and template that names it) and the
// voices now playing. Reached as world.service<AudioSystem>().
//
// Voices run on real time, as sound does: a time scale of 0 does not hold
// them. A voice ends after its clip's length ÷ |pitch| unless it loops.
// Every voice start is journalled ("sound": clip) whatever the device; the
// device is paused while the app is in the background and updated once a
// frame.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_output.hpp"

namespace engine {

class World;

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();

    AudioOutput& output() { return *output_; }
    // Null brings back the null device. The loops now playing (music) go on
    // from their start on the new device; one-shots stay with the old one.
    void setOutput(std::unique_ptr<AudioOutput> out);

    // The live mixer for a definition (made on first use).
    AudioMixer& mixer(const AudioMixerRef& definition);

    // Starts a voice at `volume` (0..1) × the gain of `group` in `mixer`
    // (no mixer: full gain).
    VoiceId play(const AudioClipRef& clip, float volume, float pitch, bool loop, const AudioMixerRef& mixer, int group);
    void stop(VoiceId id);
    bool playing(VoiceId id) const;
    std::size_t voiceCount() const;

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipRef clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        AudioMixer* mixer = nullptr;
        int group = -1;
        double end = 0;  // real time; infinite for a loop
    };
    float gainOf(const Voice& v) const;
    void relevel();
    void prune() const;

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    std::map<std::string, std::unique_ptr<AudioMixer>> mixers_;
    mutable std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    int pauseListener_ = 0;
};

}  // namespace engine
