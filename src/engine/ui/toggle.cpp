/*
 * Flips an on/off state for players through a gated press, or sets it from code, keeping the
 * graphic in step.
 */
#include "engine/ui/toggle.hpp"

#include "engine/ui/interaction.hpp"

namespace engine {

Status Toggle::press() {
    Status gate = checkPlayerCanUse(*this, interactable, "Toggle", "pressed");
    if (!gate) return gate;
    setIsOn(!isOn);
    return Status::success();
}

bool Toggle::canPress() const { return checkPlayerCanUse(*this, interactable, "Toggle", "pressed").ok(); }

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    // Runs after the state and graphic are updated, so listeners see the new state.
    onValueChanged.invoke(isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Image* g = graphic.get()) g->setEnabled(isOn);
}

}  // namespace engine
