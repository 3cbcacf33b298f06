#pragma once
// The gate every player action on a control goes through (a tap on a button,
// typing into a field, dragging a slider): the same reasons stop each of them.

#include <string_view>

#include "engine/core/result.hpp"

namespace engine {

class Component;

// Ok when a player could act on `control` now; otherwise an error naming the
// control and its object path and the first reason found, e.g.
// "Button 'Canvas/Menu/Play' cannot be pressed: parent 'Canvas/Menu' is inactive".
Status checkPlayerCanUse(const Component& control, bool interactable, std::string_view kind,
                         std::string_view action);

}  // namespace engine
