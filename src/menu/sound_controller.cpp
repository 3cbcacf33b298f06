/*
 * Plays every effect through one shared source and turns effects and music on or off by mixer
 * volume. The static calls all go through `instance`, set in awake, and the named sounds pass
 * through playFixed to PlaySfx.
 */
#include "menu/sound_controller.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/world/world.hpp"
#include "menu/settings_panel.hpp"

namespace parkour {

namespace {

constexpr float kOnDb = 0.0f;
// As an amplitude factor, -80 dB is 10^(-80/20) = 0.0001, practically silent.
constexpr float kOffDb = -80.0f;

}  // namespace

void SoundController::awake() { instance = this; }

void SoundController::start() {
    // Catches up on switches changed while no controller lived, when setVolume dropped the
    // request.
    SetSfx(SettingsPanel::IsSfxOn());
    SetMusic(SettingsPanel::IsMusicOn());
}

void SoundController::setVolume(const char* parameter, bool enable) {
    SoundController* c = instance.get();
    if (!c || !c->audioMixer) return;
    c->world().service<engine::AudioSystem>().mixer(c->audioMixer).SetFloat(parameter, enable ? kOnDb : kOffDb);
}

void SoundController::SetSfx(bool enable) { setVolume("SfxVol", enable); }
void SoundController::SetMusic(bool enable) { setVolume("MusicVol", enable); }

void SoundController::PlaySfx(const engine::AudioClipRef& unlockSound, float vol, float pitch) {
    SoundController* c = instance.get();
    if (!c) return;
    engine::AudioSource* source = c->sfxAudioSource.get();
    if (!source) return;
    // Both values stay on the shared source until the next call, even when the clip is empty.
    // playFixed passes 1 and 1, so a fixed sound never inherits an earlier caller's pitch.
    source->volume = vol;
    source->pitch = pitch;
    if (unlockSound) source->PlayOneShot(unlockSound);
}

// Takes a pointer to member because the clip can only be looked up once a live controller is
// known.
void SoundController::playFixed(engine::AudioClipRef SoundController::*clip) {
    if (SoundController* c = instance.get()) PlaySfx(c->*clip, 1, 1);
}

void SoundController::PlayButtonSound() { playFixed(&SoundController::buttonSound); }
void SoundController::PlayDieSound() { playFixed(&SoundController::dieSound); }
void SoundController::PlayFailSound() { playFixed(&SoundController::failSound); }
void SoundController::CheckPointSound() { playFixed(&SoundController::checkPointSound); }
void SoundController::PlayJumpSound() { playFixed(&SoundController::jumpSound); }
void SoundController::PlayExplosionSound() { playFixed(&SoundController::explosionSound); }
void SoundController::PlayBigExplosionSound() { playFixed(&SoundController::bigExplosionSound); }
void SoundController::playCoinColledSound() { playFixed(&SoundController::coinCollect); }

}  // namespace parkour
