#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {

// The point the pivot sits on, in canvas units.
glm::vec2 pivotPoint(const UiRect& r, glm::vec2 pivot) { return r.min() + r.size() * pivot; }

glm::vec2 deviceScreen(const Component& c) {
    const Device& d = c.world().device();
    return {static_cast<float>(d.screenWidth()), static_cast<float>(d.screenHeight())};
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* rt = o->getComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

UiRect RectTransform::layout(const glm::vec2* screenSize) const {
    // A root canvas is the frame everything else is placed in.
    if (auto* canvas = gameObject().getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        glm::vec2 size = screenSize ? canvas->sizeOnScreen(*screenSize) : canvas->referenceResolution;
        return {0.0f, 0.0f, size.x, size.y};
    }
    // Outside any canvas the parent frame is an empty rectangle at the origin,
    // so the anchored position and size delta read as absolute values.
    UiRect parent{};
    if (auto* p = parentRect()) parent = p->layout(screenSize);

    glm::vec2 lo = parent.min() + parent.size() * anchorMin_;
    glm::vec2 hi = parent.min() + parent.size() * anchorMax_;
    glm::vec2 size = (hi - lo) + sizeDelta_;
    glm::vec2 pivotAt = lo + (hi - lo) * pivot_ + anchoredPosition_;
    glm::vec2 min = pivotAt - size * pivot_;
    return {min.x, min.y, size.x, size.y};
}

UiRect RectTransform::rect() const { return layout(nullptr); }

UiRect RectTransform::rect(glm::vec2 screenSize) const { return layout(&screenSize); }

std::array<glm::vec2, 4> RectTransform::worldCorners(glm::vec2 screenSize) const {
    UiRect r = layout(&screenSize);
    std::array<glm::vec2, 4> corners{glm::vec2{r.x, r.y}, glm::vec2{r.x, r.y + r.height},
                                     glm::vec2{r.x + r.width, r.y + r.height}, glm::vec2{r.x + r.width, r.y}};
    // Scales apply innermost first, each about its own object's pivot; a root
    // canvas's own scale belongs to the scaler and is left out.
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) {
        auto* canvas = rt->gameObject().getComponent<Canvas>();
        if (canvas && canvas->isRootCanvas()) break;
        glm::vec3 s3 = rt->gameObject().transform().localScale();
        glm::vec2 s{s3.x, s3.y};
        if (s == glm::vec2{1.0f, 1.0f}) continue;
        glm::vec2 centre = pivotPoint(rt->layout(&screenSize), rt->pivot_);
        for (auto& c : corners) c = centre + (c - centre) * s;
    }
    Canvas* canvas = rootCanvas();
    float k = canvas ? canvas->scaleFactor(screenSize) : 1.0f;
    for (auto& c : corners) c *= k;
    return corners;
}

UiRect RectTransform::screenRect(glm::vec2 screenSize) const {
    auto corners = worldCorners(screenSize);
    glm::vec2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const { return worldCorners(deviceScreen(*this)); }

UiRect RectTransform::screenRect() const { return screenRect(deviceScreen(*this)); }

glm::vec2 RectTransform::anchoredPositionOver(const RectTransform& target) const {
    const glm::vec2 screen = deviceScreen(*this);
    const auto own = worldCorners(screen);
    const auto other = target.worldCorners(screen);
    // A point of a drawn rectangle at fractions f of its sides.
    auto at = [](const std::array<glm::vec2, 4>& c, glm::vec2 f) {
        return c[0] + (c[3] - c[0]) * f.x + (c[1] - c[0]) * f.y;
    };
    const glm::vec2 d = at(other, target.pivot_) - at(own, pivot_);
    // Drawn pixels per unit of this rectangle's layout along each side.
    const UiRect r = layout(&screen);
    const glm::vec2 ex = r.width > 0 ? (own[3] - own[0]) / r.width : glm::vec2(0);
    const glm::vec2 ey = r.height > 0 ? (own[1] - own[0]) / r.height : glm::vec2(0);
    const float lx = glm::dot(ex, ex), ly = glm::dot(ey, ey);
    if (lx <= 1e-12f || ly <= 1e-12f) {
        // A rectangle with no size (or scaled to nothing) has no units of its own: canvas units.
        Canvas* canvas = rootCanvas();
        const float k = canvas ? canvas->scaleFactor(screen) : 1.0f;
        return k > 0 ? d / k : d;
    }
    return {glm::dot(d, ex) / lx, glm::dot(d, ey) / ly};
}

void RectTransform::placePivotAt(glm::vec2 p, glm::vec2 screen) {
    const RectTransform* parent = parentRect();
    if (!parent) {
        anchoredPosition_ = p;
        return;
    }
    // The parent's layout rectangle, and where it draws: the point brought
    // back into the parent's units.
    const UiRect layout = parent->rect(screen), drawn = parent->screenRect(screen);
    const glm::vec2 k(drawn.width > 0 ? layout.width / drawn.width : 1.0f,
                      drawn.height > 0 ? layout.height / drawn.height : 1.0f);
    const glm::vec2 local = layout.min() + (p - drawn.min()) * k;
    const glm::vec2 lo = layout.min() + anchorMin_ * layout.size(), hi = layout.min() + anchorMax_ * layout.size();
    anchoredPosition_ = local - lo - (hi - lo) * pivot_;
}

}  // namespace engine
