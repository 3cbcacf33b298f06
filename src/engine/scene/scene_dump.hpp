#pragma once
// What is in the world, for QA runs: every object, roots in scene order then
// depth-first, as {"path", "active" (its own flag), "active_in_hierarchy",
// "components": [type names]}. Objects already destroyed are left out.

#include "engine/core/journal.hpp"

namespace engine {

class Runtime;

ojson dumpScene(Runtime& world);

}  // namespace engine
