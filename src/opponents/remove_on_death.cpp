/*
 * Destroys its own object when told to, at once or through a delayed call.
 */
#include "opponents/remove_on_death.hpp"

#include "engine/world/world.hpp"

namespace parkour {

void RemoveOnDeath::Remove() {
    if (delay > 0)
        invokeAfter([this] { world().destroy(&gameObject()); }, delay);
    else
        world().destroy(&gameObject());
}

}  // namespace parkour
