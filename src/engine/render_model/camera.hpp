#pragma once
// A camera: a perspective view from its object looking along +Z. The screen
// size comes from the device (the phone's display, or the window later).
// Screen points are in pixels with (0, 0) at the bottom left.
//
// Scene fields: "fieldOfView" (vertical, degrees), "nearClipPlane",
// "farClipPlane", "backgroundColor", "reticle" (a small crosshair drawn at the screen centre,
// where the rocket launcher aims).

#include <glm/glm.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool reticle = false;
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1};  // what shows where nothing is drawn: the sky

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The ray from the camera through a screen point, starting on the near plane.
    Ray screenPointToRay(glm::vec2 screen) const;
    // A world point in screen pixels; z is the distance in front of the camera
    // (negative behind it).
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
};

}  // namespace engine
