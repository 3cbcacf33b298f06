#pragma once
// The UI in the order it is drawn: root canvases by sorting order (ties in
// scene order), and inside each its active objects depth first, parents
// before children, siblings in order. Drawing and tap hit-testing both walk
// it, so a tap lands on what the player sees on top.

#include <functional>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace render {

// fn(object, alpha): alpha is the product of the canvas groups above it.
void forEachUiObject(engine::World& world, const std::function<void(engine::GameObject&, float)>& fn);

// The object whose control a tap at `point` (screen pixels, origin bottom
// left) reaches: the topmost raycast-target image under it, then the nearest
// Button or InputField from there up. Nothing when the tap hits no image.
engine::GameObject* hitTest(engine::World& world, glm::vec2 screenSize, glm::vec2 point);

}  // namespace render
