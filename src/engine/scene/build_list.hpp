#pragma once
// The build list: which scenes the game has, by name, with their index being
// their position in the list.
//   {"scenes": [{"name": "Startup", "file": "scenes/startup.json"},
//               {"name": "MainMenu", "file": "scenes/main_menu.json"}]}
// Scene files are relative to the data root.

#include <filesystem>
#include <vector>

#include "engine/core/result.hpp"
#include "engine/core/scene_manager.hpp"

namespace engine {

Result<std::vector<SceneInfo>> readBuildList(const std::filesystem::path& file);

}  // namespace engine
