/*
 * Destroys the whole hierarchy from its root, wherever the component sits.
 */
#include "platform/in_app_loading_menu.hpp"

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void InAppLoadingMenu::destroyMe() { world().destroy(gameObject().root()); }

}  // namespace parkour
