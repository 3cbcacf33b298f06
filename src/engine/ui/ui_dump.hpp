#pragma once
// A snapshot of what the player sees on the UI, for QA scripts and run
// journals: every active object carrying a UI component, in scene order,
// depth first.
//
// Each entry has "path" and, where the object has them (enabled):
//   "text"          the Text's plain text (rich-text tags stripped)
//   "sprite"        the Image's sprite name, or null
//   "fill"          the Image's fill amount, for Filled images
//   "alpha"         the Image's (else the Text's) colour alpha times the
//                   alphas of the canvas groups above it
//   "interactable"  whether a player could use its Button, Toggle, InputField
//                   or Slider now
//   "isOn"          a Toggle's state
//   "value"         a Slider's value
// Numbers are rounded to 4 decimals so dumps diff cleanly.

#include "engine/core/journal.hpp"

namespace engine {

class World;
class GameObject;

ojson dumpUi(World& world);
// One object's entry, or null when it has no UI component.
ojson dumpUiObject(const GameObject& object);

}  // namespace engine
