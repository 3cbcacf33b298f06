#pragma once
// Keeps its scene object across scene loads, as the ad controller keeps its
// own: the start-up scene's session-analytics and attribution objects live
// for the whole run this way.

#include "engine/core/component.hpp"

namespace parkour {

class AdControllerStandIn : public engine::Component {
public:
    void awake() override;
};

}  // namespace parkour
