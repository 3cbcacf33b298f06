#pragma once
// A loading screen that removes itself: destroyMe() destroys the root of the
// hierarchy the component is on, and with it the whole screen. Bound to a
// scene event. No fields.

#include "engine/core/component.hpp"

namespace parkour {

class InAppLoadingMenu : public engine::Component {
public:
    void destroyMe();
};

}  // namespace parkour
