// The tween manager's UI tweens, apart so the rest of the tween library does
// not depend on the UI model.

#include <utility>

#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_store.hpp"
#include "engine/tween/value_tweener.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// Both callbacks hold the handle and test it on each call, so a rect destroyed mid-tween turns
// later writes into no-ops. The getter runs when the tween starts, after its delay, not here.
TweenHandle TweenManager::anchorPosTo(Handle<RectTransform> rect, glm::vec2 anchoredPosition, double duration) {
    auto core = std::make_unique<detail::ValueTweener<glm::vec2>>(
        [rect]() { return rect ? rect->anchoredPosition() : glm::vec2(0.0f); },
        [rect](glm::vec2 v) {
            if (rect) rect->setAnchoredPosition(v);
        },
        anchoredPosition);
    return handleFor(store_->create(false, std::move(core), duration)).setTarget(Handle<Object>(rect));
}

// From 0.2 to 1.0, eased progress 0.5 writes 0.6. A Back ease at 1.1 gives 1.08, which
// setFillAmount clamps, so the image holds at full instead of overshooting.
TweenHandle TweenManager::fillTo(Handle<Image> image, float fillAmount, double duration) {
    auto core = std::make_unique<detail::ValueTweener<float>>(
        [image]() { return image ? image->fillAmount() : 0.0f; },
        [image](float v) {
            if (image) image->setFillAmount(v);
        },
        fillAmount);
    return handleFor(store_->create(false, std::move(core), duration)).setTarget(Handle<Object>(image));
}

}  // namespace engine
