#pragma once
// Finds the component a call step or a value condition means: on the object
// at a path, or the first enabled one of its type on an active object, in
// scene order, depth first.

#include <optional>
#include <string>

namespace engine {
class Component;
class World;
}  // namespace engine

namespace parkour::app {

struct FoundComponent {
    engine::Component* component = nullptr;
    std::string problem;  // why none was found: "no object \"Canvas/Play\""
};

FoundComponent findComponent(engine::World& world, const std::string& type, const std::optional<std::string>& object);

}  // namespace parkour::app
