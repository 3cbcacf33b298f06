#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies into every graphic
// below, and a group that is not interactable or does not block raycasts stops
// taps on everything below it. A disabled group has no effect.

#include <optional>
#include <string>

#include "engine/core/component.hpp"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one stop counting (a popup that stays live under a
    // dimmed, locked screen).
    bool ignoreParentGroups = false;
};

// The product of the alphas of the enabled groups on `o` and above it.
float groupAlpha(const GameObject& o);

// Why the groups on `o` and above it stop a tap, or nothing when they let it
// through ("CanvasGroup on 'Canvas/Shop' is not interactable").
std::optional<std::string> groupBlockReason(const GameObject& o);

}  // namespace engine
