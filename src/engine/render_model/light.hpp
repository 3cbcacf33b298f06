#pragma once
// A light. The settings panel switches the main light's shadows between none
// and hard.
//
// Scene fields: "lightType", "color", "intensity", "range", "shadows".

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    LightShadows shadows = LightShadows::None;
};

}  // namespace engine
