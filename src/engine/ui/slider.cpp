/*
 * Keeps a slider's value inside its range and moves the fill and handle anchors to match. Player
 * drags pass the gate in slideTo and then share setValue with code, which stores, redraws and
 * notifies last.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/interaction.hpp"

namespace engine {

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // Clamping would let NaN through, since its comparisons are false.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // For 0.5..2.5 the whole bounds are 1 and 2, so 2.5 rounds to 3 and ends at 2. The max keeps
    // the bounds ordered when no whole number lies between them.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
    return v;
}

// The stored value may come from a scene file or predate a range change, so
// reads constrain it as well.
float Slider::value() const { return constrain(value_); }

void Slider::setValue(float v) {
    float before = value();
    setValueWithoutNotify(v);
    if (value() != before) onValueChanged.invoke(value());
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    if (span == 0.0f || std::isnan(span)) return 0.0f;
    // Also works for a reversed range: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

Status Slider::slideTo(float v) {
    Status gate = checkPlayerCanUse(*this, interactable, "Slider", "moved");
    if (!gate) return gate;
    setValue(v);
    return Status::success();
}

bool Slider::canSlide() const { return checkPlayerCanUse(*this, interactable, "Slider", "moved").ok(); }

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->setAnchorMin({0.0f, fill->anchorMin().y});
        fill->setAnchorMax({t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->setAnchorMin({t, handle->anchorMin().y});
        handle->setAnchorMax({t, handle->anchorMax().y});
    }
}

}  // namespace engine
