/*
 * Applies the camera choice at start and through one static callback slot shared by all instances.
 */
#include "menu/camera_field_of_view.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render_model/camera.hpp"

namespace parkour {

CameraFieldOfView* CameraFieldOfView::hooked_ = nullptr;

void CameraFieldOfView::start() {
    Apply();
    hooked_ = this;
    SettingsPanel::OnCameraValChange = [this] { Apply(); };
}

void CameraFieldOfView::onDestroy() {
    // If A starts and then B, destroying A must leave B's callback alone. The holder has to clear
    // it, because the lambda captures a raw this.
    if (hooked_ != this) return;
    hooked_ = nullptr;
    SettingsPanel::OnCameraValChange = nullptr;
}

void CameraFieldOfView::Apply() {
    if (auto* camera = gameObject().getComponent<engine::Camera>())
        camera->fieldOfView = fieldOfViewFor(SettingsPanel::CameraVal());
}

float fieldOfViewFor(CameraFOV choice) {
    switch (choice) {
        case CameraFOV::High: return 70.0f;
        case CameraFOV::Low: return 50.0f;
        // Med leaves the switch and shares the 60 degree fallback with values outside the enum.
        case CameraFOV::Med: break;
    }
    return 60.0f;
}

}  // namespace parkour
