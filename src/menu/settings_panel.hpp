#pragma once
// The settings panel and the one owner of the player's stored settings. Any
// code reads them through the static properties, with no panel needed:
//
//   key              property        value                         absent
//   "IsSfxOn"        IsSfxOn         1 on, 0 off (on only for 1)   on
//   "IsMusicOn"      IsMusicOn       1 on, 0 off (on only for 1)   on
//   "IsVibrationOn"  IsVibrationOn   1 on, 0 off (on only for 1)   on
//   "AreShadowsOn"   AreShadowsOn    1 on, 0 off (on only for 1)   off
//   "TargetFps"      TargetFps       frames per second as stored   60
//   "IsCameraHigh"   CameraVal       a CameraFOV value, not a flag Med
//
// The setters do not flush the store: a change is durable at its next save
// (every return to the background saves). These keys are not SaveData's
// Music and Sound, which stay as they are.
//
// The panel's buttons store a choice and apply it at once (mixer, main
// light's shadows, frame rate, the camera hook); before its first frame the
// panel applies every stored choice and shows the indicators of the current
// ones. Scene fields: privacyPolicyLink; the indicators sfxOnButton,
// sfxOffButton, musicOnButton, musicOffButton, vibrationOnButton,
// vibrationOffButton, shadowsOnButton, shadowsOffButton, fps30Button,
// fps60Button, cameraHighButton, cameraMedButton, cameraLowButton (each shown
// exactly when its choice is the current one; any may be left out);
// directionalLight (the scene's main light; left out, the scene's first
// directional light when the panel starts, if there is one).

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render_model/light.hpp"
#include "engine/core/static_state.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

enum class CameraFOV { High = 0, Med = 1, Low = 2 };

class SettingsPanel : public UiPanel {
public:
    static constexpr int kDefaultFps = 60;
    static constexpr double kCameraHookDelay = 0.2;

    // The stored settings.
    static bool IsSfxOn();
    static void IsSfxOn(bool on);
    static bool IsMusicOn();
    static void IsMusicOn(bool on);
    static bool IsVibrationOn();
    static void IsVibrationOn(bool on);
    static bool AreShadowsOn();
    static void AreShadowsOn(bool on);
    static int TargetFps();
    static void TargetFps(int fps);
    // The stored camera choice; a stored value outside 0..2 reads as Med,
    // with a warning naming the key.
    static CameraFOV CameraVal();
    // Stores `val` and calls OnCameraValChange at once.
    static void CameraVal(int val);
    // Called whenever the camera value is set, and 0.2 s of real time after
    // a panel applied the settings; unset: nothing is called. The camera
    // that follows the choice (CameraFieldOfView) holds it while it lives.
    static std::function<void()> OnCameraValChange;
    // Vibrates the phone for `seconds` when the player has vibration on.
    static void Vibrate(double seconds);

    std::string privacyPolicyLink;
    engine::Handle<engine::GameObject> sfxOnButton, sfxOffButton;
    engine::Handle<engine::GameObject> musicOnButton, musicOffButton;
    engine::Handle<engine::GameObject> vibrationOnButton, vibrationOffButton;
    engine::Handle<engine::GameObject> shadowsOnButton, shadowsOffButton;
    engine::Handle<engine::GameObject> fps30Button, fps60Button;
    engine::Handle<engine::GameObject> cameraHighButton, cameraMedButton, cameraLowButton;
    engine::Handle<engine::Light> directionalLight;

    void start() override;

    // Buttons.
    void SfxButton(bool enable);
    void MusicButton(bool enable);
    void VibrationButton(bool enable);
    void ShadowsButton(bool enable);
    void FpsButton(int fps);
    void CameraHeightButton(int val);
    void PrivacyPolicyButton();
    // The base close, then the MREC the panel was opened with goes.
    void ClosePanel() override;

    // Shows exactly the indicators of the current choices.
    void UpdateUI();
    // Mixer, main light's shadows, frame rate; the camera hook 0.2 s of real time later.
    void ApplySettings();

private:
    void applyShadows();
    PARKOUR_STATICS(SettingsPanel, OnCameraValChange);
};

}  // namespace parkour
