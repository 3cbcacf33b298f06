#pragma once
// Tweens of UI components, tied to the component (killTweensOf and the
// component's destruction stop them). They live beside the UI so the tween
// library does not depend on the UI model.
//
//   anchorPosTo(world.tweens(), panel, {0, 0}, 0.35).setEase(Ease::OutBack);

#include <glm/vec2.hpp>

#include "engine/core/handle.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine {

class Image;
class RectTransform;
class TweenManager;

TweenHandle anchorPosTo(TweenManager& tweens, Handle<RectTransform> rect, glm::vec2 anchoredPosition, double duration);
TweenHandle fillTo(TweenManager& tweens, Handle<Image> image, float fillAmount, double duration);

}  // namespace engine
