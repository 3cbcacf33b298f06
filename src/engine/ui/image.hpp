#pragma once
// A picture on the UI: a sprite tinted by a colour, drawn whole, nine-sliced
// (Sliced: the sprite's border keeps its size, the rest stretches; a sprite
// without a border draws whole), or partly (a fill amount from 0 to 1, for
// progress bars and radial timers).

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/sprite.hpp"

namespace engine {

class TypeRegistry;

class Image : public Component {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteRef sprite;
    Color color = Color::white();
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;
    bool preserveAspect = false;
    // Sliced: sprite pixels per canvas unit of its border (2: a 64-pixel
    // corner draws 32 units wide), so one picture serves thin and thick frames.
    float pixelsPerUnitMultiplier = 1.0f;

    // Always within 0..1, whatever was set or loaded.
    float fillAmount() const;
    void setFillAmount(float amount);

    // The sprite's name, or empty when there is none.
    const std::string& spriteName() const;

private:
    // Files set the stored value directly; reads clamp it.
    friend void registerUiTypes(TypeRegistry&);
    float fillAmount_ = 1.0f;
};

}  // namespace engine
