/*
 * Derives one uniform local scale from the layout sizes of a box and its nearest RectTransform
 * ancestor, afresh on each call.
 */
#include "engine/ui/fit_in_parent.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/world.hpp"

namespace engine {

void FitInParent::fit() {
    auto* rt = gameObject().getComponent<RectTransform>();
    RectTransform* parent = rt ? rt->parentRect() : nullptr;
    if (!parent) return;
    const glm::vec2 screen(static_cast<float>(world().device().screenWidth()),
                           static_cast<float>(world().device().screenHeight()));
    if (screen.x <= 0 || screen.y <= 0) return;
    const UiRect room = parent->rect(screen);
    // Layout leaves local scale out, so the scale set by an earlier call does not feed back into
    // this one.
    const UiRect box = rt->rect(screen);
    if (box.width <= 0 || box.height <= 0) return;
    const float m = std::max(0.0f, margin);
    // Room 1080 wide, margin 24, box 1290: 1032 / 1290 = 0.8, unless height asks for less; margins
    // that use up the room give 0.01.
    const float s = std::clamp(std::min((room.width - 2 * m) / box.width, (room.height - 2 * m) / box.height), 0.01f, 1.0f);
    const glm::vec3 now = transform().localScale();
    if (now.x != s || now.y != s) transform().setLocalScale({s, s, now.z});
}

}  // namespace engine
