/*
 * Decides whether a player may act on a control by testing one condition after another and
 * returning the first failure as a readable error. Nothing is changed, so it also serves plain
 * queries such as Slider::canSlide.
 */
#include "engine/ui/interaction.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

namespace {

// The object's own flag is tested first, then its ancestors from the nearest up, so the closest
// cause is named.
std::string inactiveReason(const GameObject& o) {
    if (!o.activeSelf()) return "object is inactive";
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (!p->activeSelf()) return "parent '" + p->path() + "' is inactive";
    return "object is not active in hierarchy";
}

}  // namespace

Status checkPlayerCanUse(const Component& control, bool interactable, std::string_view kind,
                         std::string_view action) {
    const GameObject& o = control.gameObject();
    auto refuse = [&](const std::string& why) {
        return Status(Error{std::string(kind) + " '" + o.path() + "' cannot be " + std::string(action) + ": " + why});
    };
    // Destruction is tested first, before the state of the object or component is consulted.
    if (control.destroyed() || o.destroyed()) return refuse("it is destroyed");
    if (!o.activeInHierarchy()) return refuse(inactiveReason(o));
    if (!control.enabled()) return refuse("the " + std::string(kind) + " component is disabled");
    if (!interactable) return refuse("it is not interactable");
    if (auto why = groupBlockReason(o)) return refuse(*why);
    return Status::success();
}

}  // namespace engine
