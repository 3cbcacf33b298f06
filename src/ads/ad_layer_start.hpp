#pragma once
// The ad layer as the ads start-up routine reaches it. The routine belongs to
// the analytics manager (the remote-configuration fetch starts it), and the
// ad layer lies above the analytics in the link order (it reads the remote
// flags and reports to the manager), so the manager starts advertising
// through this base, which the mediation controller implements.

#include "engine/core/component.hpp"

namespace parkour {

class AdLayerStart : public engine::Component {
public:
    // Tells the direct ad-network controller to initialise, when there is one.
    virtual void InitDirectNetwork() = 0;
    // The mediation controller's start-up sequence.
    virtual void StartAdController() = 0;
};

}  // namespace parkour
