/*
 * The tap and the query share one gate, so canPress() gives press()'s answer without firing
 * onClick.
 */
#include "engine/ui/button.hpp"

#include "engine/ui/interaction.hpp"

namespace engine {

Status Button::press() {
    Status gate = checkPlayerCanUse(*this, interactable, "Button", "pressed");
    if (!gate) return gate;
    onClick.invoke();
    return Status::success();
}

bool Button::canPress() const { return checkPlayerCanUse(*this, interactable, "Button", "pressed").ok(); }

}  // namespace engine
