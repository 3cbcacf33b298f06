#pragma once
// Where the game's files live on a desktop.

#include <filesystem>

namespace engine {

// The folder for what the game writes (prefs, saves): $XDG_DATA_HOME/parkour
// when that is set to an absolute path (the XDG rules say to ignore a
// relative one), else $HOME/.local/share/parkour.
std::filesystem::path defaultDataDir();

// The folder of the game's read-only data (scenes, templates, sprites,
// profiles): $PARKOUR_DATA when set, else the source tree's data/ that the
// build compiled in, so a build runs in place without installing.
std::filesystem::path dataRoot();

}  // namespace engine
