#pragma once
// The one player of sound effects, and the effects and music switches. The
// static operations are how the rest of the game plays an effect; each does
// nothing while no controller lives. The newest controller is the one they use.
// Before its first frame a controller applies the stored switches to the
// mixer, so every scene with one follows them. Muting goes through the
// mixer's "SfxVol" and "MusicVol" only (0 dB on, -80 dB off): no source is
// started or stopped by it.
//
// Scene fields: audioMixer (a mixer file exposing "SfxVol" and "MusicVol"),
// sfxAudioSource (the AudioSource every effect plays on), and the clips
// buttonSound, dieSound, failSound, checkPointSound, jumpSound,
// explosionSound, bigExplosionSound, coinCollect.

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class SoundController : public engine::Component {
public:
    static inline engine::Handle<SoundController> instance;

    engine::AudioMixerRef audioMixer;
    engine::Handle<engine::AudioSource> sfxAudioSource;
    engine::AudioClipRef buttonSound;
    engine::AudioClipRef dieSound;
    engine::AudioClipRef failSound;
    engine::AudioClipRef checkPointSound;
    engine::AudioClipRef jumpSound;
    engine::AudioClipRef explosionSound;
    engine::AudioClipRef bigExplosionSound;
    engine::AudioClipRef coinCollect;

    void awake() override;
    void start() override;

    static void SetSfx(bool enable);
    static void SetMusic(bool enable);
    // Plays the clip once on the effects source at `vol` and `pitch`, over
    // whatever it is playing.
    static void PlaySfx(const engine::AudioClipRef& unlockSound, float vol, float pitch);

    static void PlayButtonSound();
    static void PlayDieSound();
    static void PlayFailSound();
    static void CheckPointSound();
    static void PlayJumpSound();
    static void PlayExplosionSound();
    static void PlayBigExplosionSound();
    static void playCoinColledSound();

private:
    static void setVolume(const char* parameter, bool enable);
    static void playFixed(engine::AudioClipRef SoundController::*clip);
    PARKOUR_STATICS(SoundController, instance);
};

}  // namespace parkour
