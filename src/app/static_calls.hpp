#pragma once
// The static calls a scenario may make: the game's, gathered from each game
// folder's register file (scene_services.cpp), as the component types are.

#include "engine/scene/static_calls.hpp"

namespace parkour::app {

using engine::StaticArg;
using engine::StaticCalls;
using engine::StaticMethod;
using engine::staticArgName;

// Every game folder's static calls (none without the game).
const StaticCalls& gameStaticCalls();

}  // namespace parkour::app
