/*
 * Chooses where a screenshot is written and refuses names that would land on files the run depends
 * on. The checks go from the name itself to its resolved place, and the folder is created last, so
 * a refused name leaves no new folder behind.
 */
#include "app/screenshot_path.hpp"

#include <system_error>

#include "app/path_rules.hpp"
#include "engine/core/file_name.hpp"

namespace parkour::app {

namespace fs = std::filesystem;

fs::path screenshotFolder(const std::optional<fs::path>& screenshots, const std::optional<fs::path>& journal) {
    if (screenshots) return *screenshots;
    if (journal) {
        // A journal given as "run.json" has an empty parent and yields "."; "out/run.json" yields
        // "out".
        const fs::path parent = journal->parent_path();
        return parent.empty() ? fs::path(".") : parent;
    }
    return "screenshots";
}

engine::Result<fs::path> resolveScreenshotPath(const std::string& name, const ScreenshotRules& rules) {
    if (engine::Status bad = engine::checkFileName(name); !bad) return bad.error();
    const fs::path given(name);
    // The comparison is case-sensitive, so "shot.PNG" is refused.
    if (given.extension() != ".png") return engine::Error{"\"" + name + "\" is not a .png file"};
    // The target and each protected path go through resolvedPath, so they are compared in the same
    // form and not as they were typed.
    const fs::path file = resolvedPath(given.is_absolute() ? given : rules.folder / given);
    auto refuse = [&](const std::string& what) {
        return engine::Error{"\"" + name + "\" would overwrite " + what + " (" + file.string() + ")"};
    };
    // Empty or unset rules are skipped, as there is nothing to protect.
    if (!rules.scenario.empty() && file == resolvedPath(rules.scenario)) return refuse("the scenario");
    if (rules.journal && file == resolvedPath(*rules.journal)) return refuse("the journal");
    if (!rules.dataRoot.empty() && isWithinFolder(file, resolvedPath(rules.dataRoot))) return refuse("the game's data");
    if (!rules.dataDir.empty() && isWithinFolder(file, resolvedPath(rules.dataDir))) return refuse("the saved data");
    for (const fs::path& input : rules.inputs)
        if (file == resolvedPath(input)) return refuse("a file the run reads");
    std::error_code ec;
    // The overload with ec does not throw; a path that cannot be examined counts as no folder here
    // and goes on to the next step.
    if (fs::is_directory(file, ec)) return engine::Error{"\"" + name + "\" is a folder (" + file.string() + ")"};
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return engine::Error{"\"" + name + "\": cannot create the folder " + file.parent_path().string() + ": " +
                             ec.message()};
    return file;
}

}  // namespace parkour::app
