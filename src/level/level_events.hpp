#pragma once
// A template's way to the level: the scene events inside a template can name
// only objects of that template, so a hazard placed from one (lava, a
// fall-out zone) binds its trigger events to this component on itself, and
// it passes each call on to the level's LevelManager.instance. With no level
// manager in the scene the call does nothing.
//
// No scene fields.

#include "engine/core/component.hpp"

namespace parkour {

class LevelEvents : public engine::Component {
public:
    void PlayerDead();
    void lavaParticle();
};

}  // namespace parkour
