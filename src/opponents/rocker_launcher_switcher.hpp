#pragma once
// A level volume that switches the player's rocket launcher on (or, with
// `switchOn` false, off). Its EnableRocketLauncher is bound to the volume's
// entry event that passes the entering object; an object without a
// RocketLauncherHandler is left alone.
//
// Scene fields: "switchOn" (true). Method: "EnableRocketLauncher" (object).

#include "engine/core/component.hpp"

namespace parkour {

class RockerLauncherSwitcher : public engine::Component {
public:
    bool switchOn = true;

    void EnableRocketLauncher(engine::GameObject* player);
};

}  // namespace parkour
