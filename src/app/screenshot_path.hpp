#pragma once
// Where a scenario's screenshot goes. A relative name lands in the run's
// screenshot folder (--screenshots, else beside the journal file, else
// ./screenshots); no name may land on the scenario, the journal, a file
// the run reads, anything in the game's data folder or in the saved-data
// folder (a link named x.png onto the prefs store would replace the store).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace parkour::app {

struct ScreenshotRules {
    std::filesystem::path folder;                  // for relative names
    std::filesystem::path scenario;                // never overwritten
    std::optional<std::filesystem::path> journal;  // never overwritten
    std::filesystem::path dataRoot;                // nothing inside it is written
    std::filesystem::path dataDir;                 // the saved data (the prefs store): nothing inside it is written
    std::vector<std::filesystem::path> inputs;     // the --device and --remote-config files, never overwritten
};

// The default folder for these options: `screenshots`, else the journal's folder, else ./screenshots.
std::filesystem::path screenshotFolder(const std::optional<std::filesystem::path>& screenshots,
                                       const std::optional<std::filesystem::path>& journal);

// The file to write, its folder created; an Error says why the name is refused.
engine::Result<std::filesystem::path> resolveScreenshotPath(const std::string& name, const ScreenshotRules& rules);

}  // namespace parkour::app
