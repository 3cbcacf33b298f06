#pragma once
// Shows a win-screen object when a scene event (button, animation or trigger)
// calls completesceneLevel. Scene field: winpanel (object).

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace parkour {

class showwinpanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> winpanel;

    void completesceneLevel();
};

}  // namespace parkour
