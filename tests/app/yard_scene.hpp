#pragma once
// The character tests' yard (scene "Second"): flat ground, the on-screen
// stick and a player with its normal movement on it.

#include <string>
#include <string_view>

namespace app_test {

// The yard, with `more` (objects as JSON, comma-separated) after the player.
inline std::string yardScene(std::string_view more = {}) {
    std::string scene = R"({
  "name": "Second",
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
    {"name": "Stick", "components": [{"type": "FloatingJoystick"}]},
    {"name": "Player", "components": [{"type": "CharacterActor", "joystick": "Stick"}],
     "children": [{"name": "States", "components": [
       {"type": "CharacterStateController"}, {"type": "NormalMovement", "baseSpeedLimit": 5}]}]})";
    if (!more.empty()) {
        scene += ",\n    ";
        scene += more;
    }
    return scene + "\n  ]\n}";
}

}  // namespace app_test
