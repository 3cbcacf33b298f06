#pragma once
// A value picked between a minimum and a maximum (music volume). The value is
// always inside the range and, with wholeNumbers, rounded. The fill and
// handle rectangles, when set, follow the value left to right.

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/result.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class TypeRegistry;

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    BasicEventList<float> onValueChanged;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    float value() const;
    // From code: notifies only when the (clamped) value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;

    // A player's drag to `v`: refused like a button's tap, else setValue.
    Status slideTo(float v);
    bool canSlide() const;

    void awake() override { updateVisuals(); }

private:
    // Files set the stored value directly (before or after the range); reads
    // constrain it.
    friend void registerUiTypes(TypeRegistry&);
    float constrain(float v) const;
    void updateVisuals();

    float value_ = 0.0f;
};

}  // namespace engine
