/*
 * Marks its game object to survive scene loads, on awake.
 */
#include "ads/ad_controller_stand_in.hpp"

#include "engine/world/world.hpp"

namespace parkour {

void AdControllerStandIn::awake() { world().dontDestroyOnLoad(&gameObject()); }

}  // namespace parkour
