#pragma once
// The layout rectangle of a UI object, placed inside its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), an anchored
// position (pivot offset from the anchor point) and a size delta (size beyond
// the anchors' span). A root Canvas fills its reference resolution, or the
// screen seen through the canvas scaler when a screen size is given.
//
// Canvas units and screen pixels both have their origin at the bottom left, y up.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Canvas;

// Axis-aligned rectangle: bottom-left corner and size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 v) { pivot_ = v; }

    // The layout rectangle in canvas units, with the root canvas filling its
    // reference resolution. Transform scale is not part of layout.
    UiRect rect() const;
    // The same with the root canvas sized for this screen (its aspect may
    // differ from the reference resolution's).
    UiRect rect(glm::vec2 screenSize) const;

    // Where the object is drawn on this screen, in pixels: layout through the
    // canvas scaler, with every local scale up the chain applied about its
    // object's pivot. Corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> worldCorners(glm::vec2 screenSize) const;
    UiRect screenRect(glm::vec2 screenSize) const;
    // The same on the world's device screen.
    std::array<glm::vec2, 4> worldCorners() const;
    UiRect screenRect() const;

    // The anchored position that draws a child of this rectangle (anchored at
    // this rectangle's pivot) over `target`'s pivot, whatever the scales of
    // either chain: the drawn point brought back into this rectangle's units.
    glm::vec2 anchoredPositionOver(const RectTransform& target) const;
    // Moves this rectangle (through its anchored position) so its pivot draws
    // at `screenPoint`, in pixels on a screen of `screenSize`: the floating
    // joystick's ring comes to the thumb.
    void placePivotAt(glm::vec2 screenPoint, glm::vec2 screenSize);

    // The nearest RectTransform above this one (objects without one are
    // looked through), or nullptr for a root.
    RectTransform* parentRect() const;
    // The outermost canvas this object lays out in, or nullptr.
    Canvas* rootCanvas() const;

private:
    UiRect layout(const glm::vec2* screenSize) const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
