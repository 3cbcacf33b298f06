#pragma once
// The ad layer as the ads start-up routine reaches it. The routine belongs to
// the analytics manager (the remote-configuration fetch starts it), and the
// ad layer lies above the analytics in the link order (it reads the remote
// flags and reports to the manager), so the manager starts advertising
// through this base, which the mediation controller implements.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class AdLayerStart : public engine::Component {
public:
    // Tells the direct ad-network controller to initialise, when there is one.
    virtual void InitDirectNetwork() = 0;
    // The mediation controller's start-up sequence.
    virtual void StartAdController() = 0;
    // Ads were switched off ("ADS_KEY" 0): the standard banner goes away.
    virtual void OnAdsDisabled() {}

    // The registered mediation controller, as the ad policy reaches it.
    static inline engine::Handle<AdLayerStart> registered;
    PARKOUR_STATICS(AdLayerStart, registered);
};

}  // namespace parkour
