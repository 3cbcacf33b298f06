/*
 * Keeps the player's choices in the current world's prefs and carries them to the mixer, the
 * light, the frame rate and the camera hook. The static getters and setters need a world, not a
 * panel: without one, reads give the defaults and writes are dropped. A button that changes a
 * choice stores it, applies it where something must change at once, and ends with UpdateUI.
 * UpdateUI reads the prefs back, so the indicators follow what is stored, not what was pressed.
 */
#include "menu/settings_panel.hpp"

#include <string>

#include "ads/layer/ads_manager.hpp"
#include "engine/android/open_url.hpp"
#include "engine/core/logger.hpp"
#include "engine/platform/device.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

namespace {

// A switch is on only for exactly 1: a stored 2 reads as off.
bool readSwitch(const char* key, bool absent) {
    auto* w = engine::World::current();
    // The default goes in as 1 or 0 so that an absent key passes through the same test as a stored
    // one: for IsSfxOn it reads 1, which equals 1, so on.
    return w ? w->prefs().getInt(key, absent ? 1 : 0) == 1 : absent;
}

void writeInt(const char* key, int value) {
    if (auto* w = engine::World::current()) w->prefs().setInt(key, value);
}

void show(const engine::Handle<engine::GameObject>& indicator, bool on) {
    if (engine::GameObject* o = indicator.get()) o->setActive(on);
}

}  // namespace

std::function<void()> SettingsPanel::OnCameraValChange;

// In each pair the call without an argument reads and the one with an argument stores. Storing a
// switch touches the prefs alone; the mixer or light has to be told separately, as the button
// handlers do.
bool SettingsPanel::IsSfxOn() { return readSwitch("IsSfxOn", true); }
void SettingsPanel::IsSfxOn(bool on) { writeInt("IsSfxOn", on ? 1 : 0); }
bool SettingsPanel::IsMusicOn() { return readSwitch("IsMusicOn", true); }
void SettingsPanel::IsMusicOn(bool on) { writeInt("IsMusicOn", on ? 1 : 0); }
bool SettingsPanel::IsVibrationOn() { return readSwitch("IsVibrationOn", true); }
void SettingsPanel::IsVibrationOn(bool on) { writeInt("IsVibrationOn", on ? 1 : 0); }
bool SettingsPanel::AreShadowsOn() { return readSwitch("AreShadowsOn", false); }
void SettingsPanel::AreShadowsOn(bool on) { writeInt("AreShadowsOn", on ? 1 : 0); }

int SettingsPanel::TargetFps() {
    auto* w = engine::World::current();
    return w ? w->prefs().getInt("TargetFps", kDefaultFps) : kDefaultFps;
}
void SettingsPanel::TargetFps(int fps) { writeInt("TargetFps", fps); }

CameraFOV SettingsPanel::CameraVal() {
    auto* w = engine::World::current();
    if (!w) return CameraFOV::Med;
    // The default 1 is Med. A stored 3 fails the range test below, is logged and also gives Med;
    // the bad value stays in the prefs.
    const int v = w->prefs().getInt("IsCameraHigh", 1);
    if (v >= 0 && v <= 2) return static_cast<CameraFOV>(v);
    w->logger().warning("Stored camera value " + std::to_string(v) +
                        " under \"IsCameraHigh\" is not 0 (High), 1 (Med) or 2 (Low): using Med");
    return CameraFOV::Med;
}

void SettingsPanel::CameraVal(int val) {
    // Stored without a range check, since the getter deals with bad values. The write comes before
    // the hook so that a hook calling CameraVal() gets the new choice.
    writeInt("IsCameraHigh", val);
    // A copy: the hook may replace itself while it runs.
    if (auto hook = OnCameraValChange) hook();
}

void SettingsPanel::Vibrate(double seconds) {
    auto* w = engine::World::current();
    if (w && IsVibrationOn()) w->device().vibrate(seconds);
}

void SettingsPanel::start() {
    // A panel placed from a template cannot name the scene's light: take the
    // scene's main (first directional) light, so the shadow choice holds in
    // every scene that has the panel.
    if (!directionalLight)
        for (engine::Light* l : world().findObjectsOfType<engine::Light>())
            if (l->type == engine::LightType::Directional) {
                directionalLight = l;
                break;
            }
    // Needs the light found above, because applyShadows works through directionalLight.
    ApplySettings();
    UpdateUI();
}

void SettingsPanel::SfxButton(bool enable) {
    // The click is requested before the mixer changes, so it starts under the old switch position.
    SoundController::PlayButtonSound();
    IsSfxOn(enable);
    SoundController::SetSfx(enable);
    UpdateUI();
}

void SettingsPanel::MusicButton(bool enable) {
    SoundController::PlayButtonSound();
    IsMusicOn(enable);
    SoundController::SetMusic(enable);
    UpdateUI();
}

void SettingsPanel::VibrationButton(bool enable) {
    SoundController::PlayButtonSound();
    // Nothing to apply here: Vibrate reads the stored switch on each call.
    IsVibrationOn(enable);
    UpdateUI();
}

void SettingsPanel::ShadowsButton(bool enable) {
    AreShadowsOn(enable);
    if (!directionalLight)
        world().logger().warning("SettingsPanel '" + gameObject().path() +
                                 "' has no directionalLight: the shadow choice is stored, no light changes");
    // Takes the choice from the prefs, not from `enable`, so the store above has to come first.
    applyShadows();
    UpdateUI();
}

void SettingsPanel::FpsButton(int fps) {
    TargetFps(fps);
    world().time().setTargetFrameRate(fps);
    UpdateUI();
}

void SettingsPanel::CameraHeightButton(int val) {
    CameraVal(val);
    UpdateUI();
}

void SettingsPanel::PrivacyPolicyButton() {
    if (auto st = engine::android::openUrl(world(), privacyPolicyLink); !st.ok())
        world().logger().warning("SettingsPanel '" + gameObject().path() + "': privacy policy not opened: " +
                                 st.error().message);
}

void SettingsPanel::ClosePanel() {
    UiPanel::ClosePanel();
    // Settingmanger::Settings requests the MREC before it queues the panel; this is the matching
    // hide.
    AdsManager::HideMrec();
}

void SettingsPanel::UpdateUI() {
    const bool sfx = IsSfxOn(), music = IsMusicOn(), vibration = IsVibrationOn(), shadows = AreShadowsOn();
    show(sfxOnButton, sfx);
    show(sfxOffButton, !sfx);
    show(musicOnButton, music);
    show(musicOffButton, !music);
    show(vibrationOnButton, vibration);
    show(vibrationOffButton, !vibration);
    show(shadowsOnButton, shadows);
    show(shadowsOffButton, !shadows);
    const int fps = TargetFps();
    // Any other stored rate, such as 45, leaves both frame rate indicators hidden.
    show(fps30Button, fps == 30);
    show(fps60Button, fps == 60);
    // Read once for all three indicators, so an out-of-range value logs one warning per refresh
    // instead of three.
    const CameraFOV camera = CameraVal();
    show(cameraHighButton, camera == CameraFOV::High);
    show(cameraMedButton, camera == CameraFOV::Med);
    show(cameraLowButton, camera == CameraFOV::Low);
}

void SettingsPanel::applyShadows() {
    if (engine::Light* light = directionalLight.get())
        light->shadows = AreShadowsOn() ? engine::LightShadows::Hard : engine::LightShadows::None;
}

void SettingsPanel::ApplySettings() {
    SoundController::SetSfx(IsSfxOn());
    SoundController::SetMusic(IsMusicOn());
    applyShadows();
    world().time().setTargetFrameRate(TargetFps());
    // Real time: the camera settles also while the game is frozen.
    world().tweens().delayedCall(kCameraHookDelay, [] {
        // Captures no panel, so the call does not depend on this one still existing; it uses
        // whichever hook is set when the delay ends.
        if (auto hook = OnCameraValChange) hook();
    });
}

}  // namespace parkour
