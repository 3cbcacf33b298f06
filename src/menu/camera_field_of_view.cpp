/*
 * Applies the stored camera choice to the Camera on the same object, at start and on each change,
 * through a single static hook.
 */
#include "menu/camera_field_of_view.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render_model/camera.hpp"
#include "menu/play_settings.hpp"

namespace parkour {

CameraFieldOfView* CameraFieldOfView::hooked_ = nullptr;

void CameraFieldOfView::start() {
    Apply();
    hooked_ = this;
    PlaySettings::OnCameraValChange = [this] { Apply(); };
}

void CameraFieldOfView::onDestroy() {
    // A newer instance may have taken the hook, and clearing it here would cut that one off.
    if (hooked_ != this) return;
    hooked_ = nullptr;
    PlaySettings::OnCameraValChange = nullptr;
}

void CameraFieldOfView::Apply() {
    if (auto* camera = gameObject().getComponent<engine::Camera>())
        camera->fieldOfView = fieldOfViewFor(PlaySettings::CameraVal());
}

}  // namespace parkour
