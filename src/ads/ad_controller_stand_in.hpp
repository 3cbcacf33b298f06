#pragma once
// Holds the ad controller's place on its scene object until the ad layer
// comes: like the controller, it keeps its object across scene loads, so the
// analytics manager and the device-settings component beside it live for the
// whole run. Also used for other objects that must live as long.

#include "engine/core/component.hpp"

namespace parkour {

class AdControllerStandIn : public engine::Component {
public:
    void awake() override;
};

}  // namespace parkour
