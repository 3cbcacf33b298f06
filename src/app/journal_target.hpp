#pragma once
// Where a --journal may go. The journal file is truncated when it opens, so
// it must not be one of the run's own inputs or saved data: not the scenario,
// not the device profile, not the prefs store or any other file in the data
// folder. Paths are compared after resolving symlinks and "..", and an
// existing file also by device and inode, so a hard link is caught too.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace parkour::app {

struct ProtectedFile {
    std::filesystem::path path;
    std::string role;  // "the scenario file", "the --device file"
};

engine::Status checkJournalTarget(const std::filesystem::path& journal, const std::vector<ProtectedFile>& inputs,
                                  const std::optional<std::filesystem::path>& dataDir);

}  // namespace parkour::app
