/*
 * Has the world keep this object across scene loads, from awake.
 */
#include "platform/dont_destroy_on_load.hpp"

#include "engine/world/world.hpp"

namespace parkour {

void DontDestroyOnLoad::awake() { world().dontDestroyOnLoad(&gameObject()); }

}  // namespace parkour
