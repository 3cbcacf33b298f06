/*
 * Fixes one order for the UI and uses it for both drawing and taps. forEachUiObject() gathers the
 * root canvases of the scene, sorts them, and walks each tree, giving the callback every active
 * object with its group alpha. hitTest() runs the same walk, keeps the last image that contains
 * the point, then climbs from it to a control. Nothing is cached, so each call sees the current
 * scene.
 */
#include "render/ui_walk.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/world.hpp"

namespace render {

namespace {

// Stops at the first root canvas on each branch: walk() goes through everything below it, so
// collecting nested ones as well would draw them twice. An object whose canvas is disabled does
// not end the search.
void collectRootCanvases(engine::GameObject& o, std::vector<engine::Canvas*>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    if (auto* c = o.getComponent<engine::Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
        out.push_back(c);
        return;  // nested canvases draw inside their root, in order
    }
    for (engine::GameObject* child : o.children()) collectRootCanvases(*child, out);
}

void walk(engine::GameObject& o, const std::function<void(engine::GameObject&, float)>& fn) {
    // An inactive or destroyed object takes its whole subtree out of both drawing and hit testing.
    if (o.destroyed() || !o.activeInHierarchy()) return;
    const float alpha = engine::groupAlpha(o);
    fn(o, alpha);
    for (engine::GameObject* child : o.children()) walk(*child, fn);
}

// Whether a canvas group on the way up lets taps through to this graphic.
bool blocksRaycasts(const engine::GameObject& o) {
    for (const engine::GameObject* g = &o; g; g = g->parent()) {
        bool stop = false;
        for (auto* group : g->getComponents<engine::CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!group->blocksRaycasts) return false;
            // Noted rather than acted on at once, because another group on the same object may
            // still let the tap through; only the parents are skipped.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

// For the corners (0, 0), (0, 1), (1, 1), (1, 0), the point (0.5, 0.5) gives -0.5 at every edge
// and is inside; (2, 0.5) gives -2, -0.5, then +1 and is out. Either winding works, as the first
// non-zero sign sets the side.
bool inside(const std::array<glm::vec2, 4>& c, glm::vec2 p) {
    // Corners go round the quad; a point inside is on the same side of every edge.
    float sign = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = c[i], b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line has no side there, so the other edges decide and the border
        // counts as inside.
        if (cross == 0.0f) continue;
        if (sign == 0.0f) sign = cross;
        if ((cross > 0) != (sign > 0)) return false;
    }
    // Still zero when the quad has collapsed to a point, which can never be hit.
    return sign != 0.0f;
}

}  // namespace

void forEachUiObject(engine::World& world, const std::function<void(engine::GameObject&, float)>& fn) {
    std::vector<engine::Canvas*> canvases;
    for (engine::GameObject* root : world.rootObjects()) collectRootCanvases(*root, canvases);
    // The sort must be stable: canvases with equal orders would otherwise be free to swap, and
    // what lies on top with them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (engine::Canvas* c : canvases) walk(c->gameObject(), fn);
}

engine::GameObject* hitTest(engine::World& world, glm::vec2 screenSize, glm::vec2 point) {
    engine::GameObject* top = nullptr;
    forEachUiObject(world, [&](engine::GameObject& o, float) {
        auto* image = o.getComponent<engine::Image>();
        auto* rect = o.getComponent<engine::RectTransform>();
        if (!image || !rect || !image->isActiveAndEnabled() || !image->raycastTarget) return;
        if (!blocksRaycasts(o)) return;
        // Later objects are drawn over earlier ones, so overwriting leaves the topmost hit.
        if (inside(rect->worldCorners(screenSize), point)) top = &o;
    });
    // Climbs from that one image only: a topmost image with no control above it swallows the tap,
    // even with a button underneath.
    for (engine::GameObject* o = top; o; o = o->parent()) {
        if (o->getComponent<engine::Button>() || o->getComponent<engine::InputField>()) return o;
    }
    return nullptr;
}

}  // namespace render
