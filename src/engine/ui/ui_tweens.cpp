/*
 * Starts tweens that read and write a UI component through a handle captured by value, with the
 * same handle set as the tween's target.
 */
#include "engine/ui/ui_tweens.hpp"

#include "engine/tween/tween_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

TweenHandle anchorPosTo(TweenManager& tweens, Handle<RectTransform> rect, glm::vec2 anchoredPosition, double duration) {
    // The handle is tested at every call, as the component may be gone by then: reads give zero
    // and writes do nothing.
    return tweens
        .to([rect]() { return rect ? rect->anchoredPosition() : glm::vec2(0.0f); },
            [rect](glm::vec2 v) {
                if (rect) rect->setAnchoredPosition(v);
            },
            anchoredPosition, duration)
        .setTarget(Handle<Object>(rect));
}

TweenHandle fillTo(TweenManager& tweens, Handle<Image> image, float fillAmount, double duration) {
    return tweens
        .to([image]() { return image ? image->fillAmount() : 0.0f; },
            [image](float v) {
                if (image) image->setFillAmount(v);
            },
            fillAmount, duration)
        .setTarget(Handle<Object>(image));
}

}  // namespace engine
