#pragma once
// An audio source: plays its clip at its volume and pitch through a group of
// an audio mixer. Play restarts the source's own voice; PlayOneShot starts an
// extra voice that overlaps whatever is playing (every effect of the sound
// controller goes through one source this way); loop is for music.
// Disabling or destroying the source stops all of its voices.
//
// Scene fields: "clip" (a WAV file under data/), "volume", "pitch", "loop",
// "playOnAwake", "mute", "output" ({"mixer": "audio/main_mixer.json",
// "group": "Sfx"} or null).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/component.hpp"

namespace engine {

struct AudioMixerGroupRef {
    AudioMixerRef mixer;
    std::string group;
    int groupIndex = -1;
    explicit operator bool() const { return mixer && groupIndex >= 0; }
};

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    AudioMixerGroupRef output;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    // The source's own voice (Play), not its one-shots.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;

private:
    VoiceId startVoice(const AudioClipRef& c, float vol, bool looping);
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace engine
