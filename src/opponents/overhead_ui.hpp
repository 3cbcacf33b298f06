#pragma once
// Keeps a piece of screen-space UI over a point above a scene object, as a
// target's health bar hangs over it: every frame, after the camera has moved,
// `content` (anchored at its canvas's bottom left) is placed where
// `target`'s position + `offset` shows through the camera, and hidden while
// that point is behind it or farther than `maxDistance` from it (a bar for a
// target across the level would hang over the HUD at full size). The UI
// lives on a root canvas of its own, so a template can carry its bar with it.
//
// Scene fields: "target" (absent: this object's parent), "offset" ([0, 2, 0]),
// "cam" (absent: the first enabled camera), "content" (the RectTransform
// moved), "maxDistance" (30 units; 0 or less: no limit).

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/ui/rect_transform.hpp"

namespace parkour {

class OverheadUi : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    glm::vec3 offset{0, 2, 0};
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::RectTransform> content;
    float maxDistance = 30;

    void lateUpdate() override;
    // Places the content now (also what lateUpdate does).
    void Follow();
};

}  // namespace parkour
