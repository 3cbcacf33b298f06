#pragma once
// Where a file the program writes (--journal, --report) may go. It is
// truncated when it opens, so it must be none of the files the run reads or
// writes: not a scenario, the device profile or the remote-config file, not
// the prefs store or any other file in a data folder, nothing of the game's
// own data (its scenes, the build list). Paths are compared with every
// symlink resolved (a dangling one too: writing through it would create its
// target) and "..", and an existing file with more than one name also by
// device and inode, so a hard link is caught too.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace parkour::app {

struct ProtectedFile {
    std::filesystem::path path;
    std::string role;  // "the scenario file", "the --device file"
};

// A folder nothing may be written into: "the data folder", "the game's data folder".
struct ProtectedFolder {
    std::filesystem::path path;
    std::string role;
};

struct RunFiles {
    std::vector<ProtectedFile> files;
    std::vector<ProtectedFolder> folders;
};

struct RunOptions;

// What the options name besides the scenario and the data folder: the
// --device and --remote-config files (not an http(s) address) and the game's
// data root.
RunFiles filesOfOptions(const RunOptions& options);

// `flag` names the output in messages ("--journal"); the Error names both it and the file or folder it would hit.
engine::Status checkOutputTarget(std::string_view flag, const std::filesystem::path& output, const RunFiles& run);

}  // namespace parkour::app
