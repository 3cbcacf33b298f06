#pragma once
// Scales a UI box down (never up) so that it fits inside its parent's
// rectangle with a margin, keeping its aspect: a panel laid out for a
// landscape canvas still fits whole on a width-matched portrait canvas seen
// on a landscape window, and the other way round. Taps follow the scale
// (layout applies local scale). It fits when enabled and after every frame,
// so a resized window keeps it inside.
//
// Scene field: "margin" (canvas units kept free on each side, default 24).

#include "engine/core/component.hpp"

namespace engine {

class FitInParent : public Component {
public:
    float margin = 24.0f;

    void onEnable() override { fit(); }
    void lateUpdate() override { fit(); }
    void fit();
};

}  // namespace engine
