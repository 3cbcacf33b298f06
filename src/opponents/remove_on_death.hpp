#pragma once
// Takes a destroyed target out of the level: bound to its Health's OnDie, so
// the wreck goes when the big explosion goes off over it. A Health keeps
// calling OnDie on every later hit; removing an object twice is harmless.
//
// Scene fields: "delay" (seconds of game time, 0: at the end of this frame).
// Method: "Remove".

#include "engine/core/component.hpp"

namespace parkour {

class RemoveOnDeath : public engine::Component {
public:
    float delay = 0;

    void Remove();
};

}  // namespace parkour
