#pragma once
// Put beside a Camera: sets its field of view from the player's camera choice
// (SettingsPanel::CameraVal, fieldOfViewFor) before its first frame and again
// whenever OnCameraValChange fires. It owns the hook while it lives (the
// newest such camera wins) and lets go of it when destroyed.

#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"
#include "menu/settings_panel.hpp"

namespace parkour {

class CameraFieldOfView final : public engine::Component {
public:
    void start() override;
    void onDestroy() override;
    // Reads the choice and sets the camera's field of view now.
    void Apply();

private:
    static CameraFieldOfView* hooked_;
    PARKOUR_STATICS(CameraFieldOfView, hooked_);
};

// The camera's vertical field of view for a choice, degrees: High sees the
// most around the player, Low the least.
float fieldOfViewFor(CameraFOV choice);

}  // namespace parkour
