#include "app/output_target.hpp"

#include <sys/stat.h>

#include "app/path_rules.hpp"

namespace parkour::app {

namespace fs = std::filesystem;

namespace {

struct FileId {
    dev_t dev;
    ino_t ino;
};

std::optional<FileId> idOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

bool sameFile(const std::optional<FileId>& a, const fs::path& b) {
    auto other = idOf(b);
    return a && other && a->dev == other->dev && a->ino == other->ino;
}


engine::Error refuse(std::string_view flag, const fs::path& output, const std::string& what) {
    return engine::Error{std::string(flag) + " " + output.string() + ": " + what +
                         "; it is truncated when it opens, so it must be a file of its own"};
}

}  // namespace

engine::Status checkOutputTarget(std::string_view flag, const fs::path& journal, const std::vector<ProtectedFile>& inputs,
                                 const std::optional<fs::path>& dataDir) {
    const fs::path target = resolvedPath(journal);
    const auto targetId = idOf(journal);
    for (const auto& input : inputs)
        if (resolvedPath(input.path) == target || sameFile(targetId, input.path))
            return refuse(flag, journal, "is " + input.role + " (" + input.path.string() + ")");
    if (!dataDir) return {};
    const fs::path folder = resolvedPath(*dataDir);
    if (isWithinFolder(target, folder)) return refuse(flag, journal, "is in the data folder " + dataDir->string());
    if (!targetId) return {};
    // A hard link to the store (or its WAL) from outside the folder.
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (std::size_t seen = 0; !ec && it != end && seen < 10000; it.increment(ec), ++seen)
        if (sameFile(targetId, it->path()))
            return refuse(flag, journal, "is the same file as " + it->path().string() + " in the data folder");
    return {};
}

}  // namespace parkour::app
