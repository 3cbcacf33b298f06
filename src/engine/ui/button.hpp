#pragma once
// A tappable control. press() is what a player's tap does: it either fires
// onClick (the scene's persistent calls, then listeners added in code) or says
// why the tap would not land.

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/result.hpp"
#include "engine/ui/image.hpp"

namespace engine {

class Button : public Component {
public:
    EventList onClick;
    bool interactable = true;
    Handle<Image> targetGraphic;  // the image that shows the press; may be absent

    Status press();
    // Whether press() would fire now.
    bool canPress() const;
};

}  // namespace engine
