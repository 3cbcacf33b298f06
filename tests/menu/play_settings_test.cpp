// The camera and vibration choices: what a stored camera value means (a bad
// one reads as Med, with a warning), the camera that follows the choice at
// start and through the hook, and vibration only while the player wants it.

#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/device.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "menu/camera_field_of_view.hpp"
#include "menu/play_settings.hpp"
#include "support/warnings.hpp"

namespace parkour {
namespace {

struct Settings : ::testing::Test {
    engine::World w;
    std::vector<std::string> warnings;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
    }
    void TearDown() override { PlaySettings::OnCameraValChange = nullptr; }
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
        warnings.clear();
        w.prefs().deleteKey("IsCameraHigh");
        if (c.stored) w.prefs().setInt("IsCameraHigh", *c.stored);
        EXPECT_EQ(PlaySettings::CameraVal(), c.expected);
        EXPECT_EQ(fieldOfViewFor(PlaySettings::CameraVal()), c.fov);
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
    const auto cameraHook = PlaySettings::OnCameraValChange;
    ASSERT_TRUE(cameraHook);
    PlaySettings::OnCameraValChange = [&] {
        ++calls;
        cameraHook();
    };
    PlaySettings::CameraVal(0);  // at once, no frame needed
    EXPECT_EQ(w.prefs().getInt("IsCameraHigh", -1), 0);
    EXPECT_EQ(camera->fieldOfView, 70.0f);
    EXPECT_EQ(calls, 1);
    PlaySettings::OnCameraValChange = cameraHook;

    // A destroyed camera lets go of the hook; setting the value then only stores it.
    w.destroy(o);
    w.frame(1.0 / 60);
    EXPECT_FALSE(PlaySettings::OnCameraValChange);
    PlaySettings::CameraVal(1);
    EXPECT_EQ(w.prefs().getInt("IsCameraHigh", -1), 1);
}

TEST_F(Settings, VibrationReachesTheMotorOnlyWhileSwitchedOn) {
    struct Motor final : engine::Haptics {
        std::vector<double> played;
        void vibrate(double seconds) override { played.push_back(seconds); }
    } motor;
    w.device().setHaptics(&motor);
    int lines = 0;
    w.journal().setSink([&](const engine::ojson& l) { lines += l["kind"] == "haptics" ? 1 : 0; });

    EXPECT_TRUE(PlaySettings::IsVibrationOn());  // a fresh install vibrates
    PlaySettings::Vibrate(0.2);
    PlaySettings::IsVibrationOn(false);
    EXPECT_EQ(w.prefs().getInt("IsVibrationOn", -1), 0);
    PlaySettings::Vibrate(0.2);
    w.prefs().setInt("IsVibrationOn", 2);  // only exactly 1 is on
    PlaySettings::Vibrate(0.2);
    PlaySettings::IsVibrationOn(true);
    PlaySettings::Vibrate(0.4);
    EXPECT_EQ(motor.played, (std::vector<double>{0.2, 0.4}));
    EXPECT_EQ(lines, 2);
    w.device().setHaptics(nullptr);
    PlaySettings::Vibrate(0.2);  // no motor: journaled, nothing else
    EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace parkour
