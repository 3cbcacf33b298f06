/*
 * Projects a world point through the camera each late update and moves a UI rectangle to it.
 * Follow resolves the target, camera and root canvas first, and leaves the content as it was when
 * one is absent.
 */
#include "opponents/overhead_ui.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void OverheadUi::lateUpdate() { Follow(); }

void OverheadUi::Follow() {
    engine::RectTransform* rect = content.get();
    if (!rect) return;
    engine::GameObject* over = target ? target.get() : gameObject().parent();
    engine::Camera* camera = cam.get();
    if (!camera || !camera->isActiveAndEnabled()) {
        // Looked for once and kept: a level's bars would otherwise walk the
        // scene every frame each.
        camera = nullptr;
        for (engine::Camera* c : world().findObjectsOfType<engine::Camera>())
            if (c->isActiveAndEnabled()) {
                camera = c;
                break;
            }
        // With no enabled camera this stores null, so the search runs again on the next call.
        cam = camera;
    }
    engine::Canvas* canvas = rect->rootCanvas();
    auto* canvasRect = canvas ? canvas->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!over || !camera || !canvasRect) return;
    const glm::vec3 p = camera->worldToScreenPoint(over->transform().position() + offset);
    const bool inFront = p.z > 0 && (maxDistance <= 0 || p.z <= maxDistance);
    if (rect->gameObject().activeSelf() != inFront) rect->gameObject().setActive(inFront);
    if (!inFront) return;
    const glm::vec2 screen(static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()));
    const engine::UiRect frame = canvasRect->rect(screen);
    // Guards the divisions below.
    if (screen.x <= 0 || screen.y <= 0) return;
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    // Screen pixels become canvas units: on an 800 pixel wide screen with a canvas 1600 wide, p.x
    // 200 gives 400.
    rect->setAnchoredPosition({p.x * frame.width / screen.x, p.y * frame.height / screen.y});
}

}  // namespace parkour
