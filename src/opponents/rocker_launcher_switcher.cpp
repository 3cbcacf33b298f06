/*
 * Passes its `switchOn` setting to the launcher handler of whichever object it is given, ignoring
 * null.
 */
#include "opponents/rocker_launcher_switcher.hpp"

#include "engine/core/game_object.hpp"
#include "opponents/rocket_launcher_handler.hpp"

namespace parkour {

void RockerLauncherSwitcher::EnableRocketLauncher(engine::GameObject* player) {
    if (!player) return;
    if (auto* handler = player->getComponent<RocketLauncherHandler>()) handler->EnableRocketLauncher(switchOn);
}

}  // namespace parkour
