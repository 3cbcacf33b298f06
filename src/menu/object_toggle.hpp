#pragma once
// Lets a scene's buttons show and hide panels: the main menu's own panel
// changes that no screen makes in code (the main menu hiding when the
// character screen opens, back buttons). Show, Hide and Toggle act on the
// object this component sits on.

#include "engine/core/component.hpp"

namespace parkour {

class ObjectToggle : public engine::Component {
public:
    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }
    void Toggle() { gameObject().setActive(!gameObject().activeSelf()); }
};

}  // namespace parkour
