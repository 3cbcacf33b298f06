#pragma once
// Where a file the program writes (--journal, --report) may go. It is
// truncated when it opens, so it must not be one of the run's own inputs or
// saved data: not a scenario, not the device profile, not the prefs store or
// any other file in the data folder. Paths are compared after resolving
// symlinks and "..", and an existing file also by device and inode, so a hard
// link is caught too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace parkour::app {

struct ProtectedFile {
    std::filesystem::path path;
    std::string role;  // "the scenario file", "the --device file"
};

// `flag` names the output in messages ("--journal").
engine::Status checkOutputTarget(std::string_view flag, const std::filesystem::path& output,
                                 const std::vector<ProtectedFile>& inputs,
                                 const std::optional<std::filesystem::path>& dataDir);

}  // namespace parkour::app
