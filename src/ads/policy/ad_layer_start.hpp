#pragma once
// The ad layer as the ads start-up routine reaches it. The routine belongs to
// the analytics manager (the remote-configuration fetch starts it), and the
// ad layer lies above the analytics in the link order (it reads the remote
// flags and reports to the manager), so the manager starts advertising
// through these bases, which the mediation and direct-network controllers
// implement.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class AdLayerStart : public engine::Component {
public:
    // The mediation controller's start-up sequence.
    virtual void StartAdController() = 0;
    // Ads were switched off ("ADS_KEY" 0): the standard banner goes away.
    virtual void OnAdsDisabled() {}

    // The registered mediation controller, as the ad policy reaches it.
    static inline engine::Handle<AdLayerStart> registered;
    PARKOUR_STATICS(AdLayerStart, registered);
};

// The direct ad-network controller as the same start-up reaches it, with or
// without a mediation controller in the scene.
class DirectNetworkStart : public engine::Component {
public:
    virtual void Init() = 0;

    // The registered direct-network controller (the first one awake).
    static inline engine::Handle<DirectNetworkStart> registered;
    PARKOUR_STATICS(DirectNetworkStart, registered);
};

}  // namespace parkour
