/*
 * Walks from an object up through its parents to combine the CanvasGroups that affect it. One
 * walker picks the groups and their order; the alpha query multiplies through them all, while the
 * tap query stops at the first that refuses.
 */
#include "engine/ui/canvas_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"

namespace engine {

namespace {

// Calls fn for every enabled group that counts for `o`, nearest first.
template <class Fn>
void forEachGroup(const GameObject& o, Fn&& fn) {
    for (const GameObject* g = &o; g; g = g->parent()) {
        bool stop = false;
        for (CanvasGroup* group : g->getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!fn(*group)) return;
            // Acted on only after this object's groups are all visited, so its other groups still
            // count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float groupAlpha(const GameObject& o) {
    float a = 1.0f;
    forEachGroup(o, [&](const CanvasGroup& g) {
        // NaN would pass through std::clamp and spoil the whole product, so it counts as 0.
        a *= std::isnan(g.alpha) ? 0.0f : std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

std::optional<std::string> groupBlockReason(const GameObject& o) {
    std::optional<std::string> reason;
    forEachGroup(o, [&](const CanvasGroup& g) {
        if (!g.interactable)
            reason = "CanvasGroup on '" + g.gameObject().path() + "' is not interactable";
        else if (!g.blocksRaycasts)
            reason = "CanvasGroup on '" + g.gameObject().path() + "' does not block raycasts";
        return !reason;
    });
    return reason;
}

}  // namespace engine
