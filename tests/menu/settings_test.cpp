// The stored settings and the settings panel: every setting's default and
// change, the panel applying them and showing its indicators, its buttons;
// what a stored camera value means (a bad one reads as Med, with a warning),
// the camera that follows the choice at start and through the hook, and
// vibration only while the player wants it.

#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "menu/camera_field_of_view.hpp"
#include "menu/settingmanger.hpp"
#include "menu/settings_panel.hpp"
#include "ui/panels/panel_manager.hpp"
#include "menu/sound_controller.hpp"
#include "support/frame.hpp"
#include "support/quiet_world.hpp"
#include "support/warnings.hpp"

namespace parkour {
namespace {

// Runs the static settings accessors and a built settings panel against a live engine world,
// checking a choice where it lands: the prefs store, the mixer, light, frame rate or camera it
// drives, and the indicator objects. Values are usually written to the store first, then a frame
// runs so that components start and apply them; setters and buttons are checked straight after the
// call. The Panel fixture adds a scene to the base one, and its tests call build() themselves so
// they can seed the store beforehand. The camera hook is static and outlives a test's world, so
// teardown clears it for the next test.
struct Settings : test_support::QuietWorld {
    void TearDown() override { SettingsPanel::OnCameraValChange = nullptr; }
};

TEST_F(Settings, AStoredCameraValueChoosesTheFieldOfViewAndABadOneReadsAsMed) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        CameraFOV expected;
        float fov;
        bool warns;
    };
    const Case cases[] = {
        {"absent", std::nullopt, CameraFOV::Med, 60, false}, {"High", 0, CameraFOV::High, 70, false},
        {"Med", 1, CameraFOV::Med, 60, false},               {"Low", 2, CameraFOV::Low, 50, false},
        {"too big", 3, CameraFOV::Med, 60, true},            {"negative", -1, CameraFOV::Med, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Warnings pile up across the loop, so the count below is per case only because the list
        // is emptied here.
        warnings.clear();
        // Removing the key keeps the previous case's value from leaking in, and makes "absent" a
        // real missing key rather than a stored default.
        w.prefs().deleteKey("IsCameraHigh");
        if (c.stored) w.prefs().setInt("IsCameraHigh", *c.stored);
        EXPECT_EQ(SettingsPanel::CameraVal(), c.expected);
        EXPECT_EQ(fieldOfViewFor(SettingsPanel::CameraVal()), c.fov);
        // A bad value warns on each read, and the two checks above read it twice, hence 2 and not
        // 1.
        EXPECT_EQ(warnings.size(), c.warns ? 2u : 0u);
        if (c.warns) {
            EXPECT_NE(warnings[0].find("\"IsCameraHigh\""), std::string::npos) << warnings[0];
        }
    }
}

TEST_F(Settings, TheCameraTakesTheChoiceAtStartAndWheneverItIsSet) {
    w.prefs().setInt("IsCameraHigh", 2);
    engine::GameObject* o = w.createObject("Main Camera");
    auto* camera = o->addComponent<engine::Camera>();
    o->addComponent<CameraFieldOfView>();
    EXPECT_EQ(camera->fieldOfView, 60.0f);  // the scene's until its first frame
    w.frame(1.0 / 60);
    EXPECT_EQ(camera->fieldOfView, 50.0f);

    int calls = 0;
    // The wrapper below calls this copy. Calling the static hook from inside the wrapper would
    // make it call itself without end.
    const auto cameraHook = SettingsPanel::OnCameraValChange;
    ASSERT_TRUE(cameraHook);
    SettingsPanel::OnCameraValChange = [&] {
        ++calls;
        cameraHook();
    };
    SettingsPanel::CameraVal(0);  // at once, no frame needed
    // The fallback -1 is never an expected value here, so a missing key fails the check instead of
    // passing as a stored 0.
    EXPECT_EQ(w.prefs().getInt("IsCameraHigh", -1), 0);
    EXPECT_EQ(camera->fieldOfView, 70.0f);
    EXPECT_EQ(calls, 1);
    // Puts back the hook the component installed, so the check after the camera's destruction is
    // about that hook and not the wrapper, which refers to locals of this test.
    SettingsPanel::OnCameraValChange = cameraHook;

    // A destroyed camera lets go of the hook; setting the value then only stores it.
    w.destroy(o);
    w.frame(1.0 / 60);
    EXPECT_FALSE(SettingsPanel::OnCameraValChange);
    SettingsPanel::CameraVal(1);
    EXPECT_EQ(w.prefs().getInt("IsCameraHigh", -1), 1);
}

TEST_F(Settings, VibrationReachesTheMotorOnlyWhileSwitchedOn) {
    // Records each duration it is asked for. The device is given a plain pointer to this local, so
    // it is detached again before the test ends.
    struct Motor final : engine::Haptics {
        std::vector<double> played;
        void vibrate(double seconds) override { played.push_back(seconds); }
    } motor;
    w.device().setHaptics(&motor);
    int lines = 0;
    // The sink sees other kinds of journal line too, so only the haptics ones are counted.
    w.journal().setSink([&](const engine::ojson& l) { lines += l["kind"] == "haptics" ? 1 : 0; });

    EXPECT_TRUE(SettingsPanel::IsVibrationOn());  // a fresh install vibrates
    SettingsPanel::Vibrate(0.2);
    SettingsPanel::IsVibrationOn(false);
    EXPECT_EQ(w.prefs().getInt("IsVibrationOn", -1), 0);
    SettingsPanel::Vibrate(0.2);
    w.prefs().setInt("IsVibrationOn", 2);  // only exactly 1 is on
    SettingsPanel::Vibrate(0.2);
    SettingsPanel::IsVibrationOn(true);
    SettingsPanel::Vibrate(0.4);
    // Of the four calls so far, the second (switched off) and third (stored 2) must leave no
    // trace: two durations played, and two journal lines, so a suppressed call is not journaled
    // either.
    EXPECT_EQ(motor.played, (std::vector<double>{0.2, 0.4}));
    EXPECT_EQ(lines, 2);
    w.device().setHaptics(nullptr);
    SettingsPanel::Vibrate(0.2);  // no motor: journaled, nothing else
    EXPECT_EQ(lines, 3);
}

TEST_F(Settings, EveryStoredSettingHasItsDefaultAndKeepsAChange) {
    // One row per setting. The fresh and changed values differ in every row, so a setter that did
    // nothing would be caught.
    struct Case {
        const char* key;
        std::function<int()> read;  // the property, as an int
        std::function<void()> change;
        int fresh, changed;
    };
    const Case cases[] = {
        {"IsSfxOn", [] { return int(SettingsPanel::IsSfxOn()); }, [] { SettingsPanel::IsSfxOn(false); }, 1, 0},
        {"IsMusicOn", [] { return int(SettingsPanel::IsMusicOn()); }, [] { SettingsPanel::IsMusicOn(false); }, 1, 0},
        {"IsVibrationOn", [] { return int(SettingsPanel::IsVibrationOn()); }, [] { SettingsPanel::IsVibrationOn(false); }, 1, 0},
        {"AreShadowsOn", [] { return int(SettingsPanel::AreShadowsOn()); }, [] { SettingsPanel::AreShadowsOn(true); }, 0, 1},
        {"TargetFps", [] { return SettingsPanel::TargetFps(); }, [] { SettingsPanel::TargetFps(30); }, 60, 30},
        {"IsCameraHigh", [] { return int(SettingsPanel::CameraVal()); }, [] { SettingsPanel::CameraVal(2); }, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // With no key in the store, the value read next can only be the default.
        EXPECT_FALSE(w.prefs().hasKey(c.key));
        EXPECT_EQ(c.read(), c.fresh);
        c.change();
        EXPECT_EQ(c.read(), c.changed);
        // Reads the store directly as well, which pins the key name and the stored number, for
        // example 0 for a switch turned off.
        EXPECT_EQ(w.prefs().getInt(c.key, -1), c.changed);
    }
    // A switch is on only for exactly 1.
    for (const char* key : {"IsSfxOn", "IsMusicOn", "IsVibrationOn", "AreShadowsOn"}) w.prefs().setInt(key, 2);
    // Three of these default to on, so reading off here shows that a stored 2 is not treated as
    // missing.
    EXPECT_FALSE(SettingsPanel::IsSfxOn() || SettingsPanel::IsMusicOn() || SettingsPanel::IsVibrationOn() ||
                 SettingsPanel::AreShadowsOn());
    EXPECT_TRUE(warnings.empty());
}

// A settings panel with every indicator, a main light and a sound controller.
struct Panel : Settings {
    // The world owns the panel and the light; both pointers stay null until build() runs.
    SettingsPanel* panel = nullptr;
    engine::Light* light = nullptr;
    engine::AudioMixerRef mixerRef;
    // The order matters twice: build() pairs each name with the field at the same position, and
    // shown() reports in this order, so expected lists must follow it.
    std::vector<std::string> indicators = {"sfxOn", "sfxOff", "musicOn", "musicOff", "vibrationOn", "vibrationOff",
                                           "shadowsOn", "shadowsOff", "fps30", "fps60", "cameraHigh", "cameraMed", "cameraLow"};

    // Makes the mixer, sound controller, light and panel. The panel object's name and the
    // indicators' names form the paths that shown() looks up, so they must change together.
    void build() {
        mixerRef = engine::parseAudioMixer(nlohmann::json::parse(R"({"name": "Main", "groups": [{"name": "Master"},
            {"name": "Sfx", "parent": "Master", "volume": "SfxVol"}, {"name": "Music", "parent": "Master", "volume": "MusicVol"}]})"),
                                           "mixer.json")
                       .value();
        engine::GameObject* sound = w.createObject("SoundController");
        auto* sc = sound->addComponent<SoundController>();
        sc->audioMixer = mixerRef;
        sc->sfxAudioSource = sound->addComponent<engine::AudioSource>();
        light = w.createObject("Sun")->addComponent<engine::Light>();
        light->shadows = engine::LightShadows::Hard;  // as authored; the setting decides
        engine::GameObject* o = w.createObject("SettingsPanel");
        panel = o->addComponent<SettingsPanel>();
        panel->directionalLight = light;
        // Must list the same 13 indicators in the same order as the names. The loop runs to the
        // number of names, so a name added without its field would index past this array.
        engine::Handle<engine::GameObject>* fields[] = {
            &panel->sfxOnButton, &panel->sfxOffButton, &panel->musicOnButton, &panel->musicOffButton,
            &panel->vibrationOnButton, &panel->vibrationOffButton, &panel->shadowsOnButton, &panel->shadowsOffButton,
            &panel->fps30Button, &panel->fps60Button, &panel->cameraHighButton, &panel->cameraMedButton,
            &panel->cameraLowButton};
        for (std::size_t i = 0; i < indicators.size(); ++i) *fields[i] = w.createObject(indicators[i], o);
    }
    // Needs build() first, since each lookup is used without a null check. It reads an indicator's
    // own active flag, not its parents'.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& name : indicators)
            if (w.find("SettingsPanel/" + name)->activeSelf()) out.push_back(name);
        return out;
    }
    float db(const char* param) {
        // Starts at 1 because the tests expect 0 or -80; a parameter that was never written to v
        // cannot pass for 0 dB.
        float v = 1;
        EXPECT_TRUE(w.service<engine::AudioSystem>().mixer(mixerRef).GetFloat(param, v));
        return v;
    }
};

TEST_F(Panel, AFreshInstallAppliesTheDefaultsAndShowsThem) {
    build();
    w.frame(test_support::kFrame);
    EXPECT_EQ(shown(), (std::vector<std::string>{"sfxOn", "musicOn", "vibrationOn", "shadowsOff", "fps60", "cameraMed"}));
    EXPECT_EQ(db("SfxVol"), 0.0f);
    EXPECT_EQ(db("MusicVol"), 0.0f);
    // The light was built with hard shadows, so None proves that the panel applied the setting.
    EXPECT_EQ(light->shadows, engine::LightShadows::None);
    EXPECT_EQ(w.time().targetFrameRate(), 60);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Panel, StoredOddValuesShowAsTheyRead) {
    w.prefs().setInt("IsSfxOn", 2);     // off
    w.prefs().setInt("TargetFps", 45);  // applied as stored, no fps indicator
    w.prefs().setInt("AreShadowsOn", 1);
    build();
    w.frame(test_support::kFrame);
    // Five names instead of six: 45 matches neither the 30 nor the 60 indicator, so both stay
    // hidden.
    EXPECT_EQ(shown(), (std::vector<std::string>{"sfxOff", "musicOn", "vibrationOn", "shadowsOn", "cameraMed"}));
    EXPECT_EQ(db("SfxVol"), -80.0f);
    EXPECT_EQ(light->shadows, engine::LightShadows::Hard);
    EXPECT_EQ(w.time().targetFrameRate(), 45);
}

TEST_F(Panel, EachButtonStoresAppliesAndShowsItsChoice) {
    build();
    // The late call comes 0.2 s after the start, which is 12 frames of 1/60 s; 15 frames pass it,
    // so the count below starts clean.
    for (int i = 0; i < 15; ++i) w.frame(test_support::kFrame);  // its own late hook call is over
    int hooks = 0;
    SettingsPanel::OnCameraValChange = [&] { ++hooks; };
    panel->SfxButton(false);
    panel->MusicButton(false);
    panel->VibrationButton(false);
    panel->ShadowsButton(true);
    panel->FpsButton(30);
    panel->CameraHeightButton(2);
    // Six buttons were pressed but only the camera one calls the hook.
    EXPECT_EQ(hooks, 1);  // at once
    EXPECT_EQ(shown(), (std::vector<std::string>{"sfxOff", "musicOff", "vibrationOff", "shadowsOn", "fps30", "cameraLow"}));
    EXPECT_EQ(db("SfxVol"), -80.0f);
    EXPECT_EQ(db("MusicVol"), -80.0f);
    EXPECT_EQ(light->shadows, engine::LightShadows::Hard);
    EXPECT_EQ(w.time().targetFrameRate(), 30);
    for (const char* key : {"IsSfxOn", "IsMusicOn", "IsVibrationOn"}) EXPECT_EQ(w.prefs().getInt(key, -1), 0) << key;
    EXPECT_EQ(w.prefs().getInt("AreShadowsOn", -1), 1);
    EXPECT_EQ(w.prefs().getInt("TargetFps", -1), 30);
    EXPECT_EQ(w.prefs().getInt("IsCameraHigh", -1), 2);

    // A panel that starts later calls the hook again 0.2 s of real time after
    // its start, also while the game is frozen.
    w.time().setTimeScale(0);
    engine::GameObject* second = w.createObject("SettingsPanel2");
    second->addComponent<SettingsPanel>();
    w.frame(test_support::kFrame);  // its start: the delay counts this frame's 1/60 s
    // With the start frame this makes 11 frames, about 0.183 s, still short of 0.2 s. The next
    // frame is the twelfth and reaches it.
    for (int i = 0; i < 10; ++i) w.frame(test_support::kFrame);
    EXPECT_EQ(hooks, 1);
    w.frame(test_support::kFrame);
    EXPECT_EQ(hooks, 2);
    // The lambda refers to the local counter, so it is dropped while that counter still exists.
    SettingsPanel::OnCameraValChange = nullptr;
}

TEST_F(Panel, TheMenuSettingsButtonQueuesThePanel) {
    build();
    auto* button = w.createObject("SettingsButton")->addComponent<Settingmanger>();
    button->settingsPanel = panel;
    button->Settings();  // no queue in this scene yet: said, nothing opens
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no PanelManager in the scene"), std::string::npos) << warnings[0];
    EXPECT_FALSE(panel->IsOpen());
    w.createObject("PanelManager")->addComponent<PanelManager>();
    // No frame has run since the manager was added, so it has to be usable at once, and the same
    // call that only warned before now opens the panel.
    button->Settings();
    EXPECT_TRUE(panel->IsOpen());
    panel->ClosePanel();
    EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
}  // namespace parkour
