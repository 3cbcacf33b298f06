/*
 * Decides whether an output file may be opened without destroying something the run uses.
 * filesOfOptions builds the list of protected files and folders from the options, and
 * checkOutputTarget compares the output with it by resolved path, then by device and inode. An
 * empty Status means no clash was found, so the check has to come before the file is opened and
 * truncated.
 */
#include "app/output_target.hpp"

#include <sys/stat.h>

#include <optional>

#include "app/path_rules.hpp"
#include "app/run_options.hpp"
#include "engine/platform/paths.hpp"
#include "sim/remote_values_source.hpp"

namespace parkour::app {

namespace fs = std::filesystem;

namespace {

// Device and inode together identify a file whatever its name; the link count tells whether it has
// other names.
struct FileId {
    dev_t dev;
    ino_t ino;
    nlink_t links;
};

// stat follows symlinks, so this describes the target. Nothing is returned when the file cannot be
// examined, for example because it does not exist yet.
std::optional<FileId> idOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino, st.st_nlink};
}

// False when either file has no id, so two missing files never match here.
bool sameFile(const std::optional<FileId>& a, const fs::path& b) {
    auto other = idOf(b);
    return a && other && a->dev == other->dev && a->ino == other->ino;
}

engine::Error refuse(std::string_view flag, const fs::path& output, const std::string& what) {
    return engine::Error{std::string(flag) + " " + output.string() + ": " + what +
                         "; it is truncated when it opens, so it must be a file of its own"};
}

}  // namespace

RunFiles filesOfOptions(const RunOptions& o) {
    RunFiles run;
    if (o.device) run.files.push_back({*o.device, "the --device file"});
    // A web address is no local file, so there is nothing to protect.
    if (o.remoteConfig && !parkour::sim::isWebAddress(*o.remoteConfig))
        run.files.push_back({*o.remoteConfig, "the --remote-config file"});
    run.folders.push_back({o.dataRoot ? *o.dataRoot : engine::dataRoot(), "the game's data (scenes, the build list)"});
    return run;
}

engine::Status checkOutputTarget(std::string_view flag, const fs::path& output, const RunFiles& run) {
    const fs::path target = resolvedPath(output);
    const auto targetId = idOf(output);
    for (const auto& file : run.files)
        if (resolvedPath(file.path) == target || sameFile(targetId, file.path))
            return refuse(flag, output, "is " + file.role + " (" + file.path.string() + ")");
    for (const auto& folder : run.folders)
        if (isWithinFolder(target, resolvedPath(folder.path)))
            return refuse(flag, output, "is in " + folder.role + " " + folder.path.string());
    // A file with one name is where its path says; another name of it (a
    // hard link to the store or its log) can only be found by looking.
    if (!targetId || targetId->links < 2) return {};
    for (const auto& folder : run.folders) {
        std::error_code ec;
        fs::recursive_directory_iterator it(resolvedPath(folder.path), fs::directory_options::skip_permission_denied, ec),
            end;
        // Stops quietly at the first error or after 10,000 entries per folder, which bounds the
        // time spent in a large tree.
        for (std::size_t seen = 0; !ec && it != end && seen < 10000; it.increment(ec), ++seen)
            if (sameFile(targetId, it->path()))
                return refuse(flag, output, "is the same file as " + it->path().string() + " in " + folder.role);
    }
    return {};
}

}  // namespace parkour::app
