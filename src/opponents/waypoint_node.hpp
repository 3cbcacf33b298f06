#pragma once
// One node of a waypoint path. Scene fields: "movementType", "die".

#include "engine/core/component.hpp"
#include "opponents/movement_type.hpp"

namespace parkour {

class WaypointNode : public engine::Component {
public:
    MovementType movementType = MovementType::None;
    bool die = false;  // an agent that reaches this node by a jump plays its death state
};

}  // namespace parkour
