#pragma once
// Removes an object a number of seconds of game time from now, as a hit
// effect or a rocket that has flown its course is removed. The timer is a
// small component on the object itself, so it goes when the object goes
// and nothing outlives it.

#include "engine/core/component.hpp"

namespace parkour {

class TimedDestroy : public engine::Component {
public:
    static void Schedule(engine::GameObject& object, double seconds);
};

}  // namespace parkour
