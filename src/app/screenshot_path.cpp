#include "app/screenshot_path.hpp"

#include <system_error>

namespace parkour::app {

namespace fs = std::filesystem;

namespace {

fs::path canonicalOf(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p).lexically_normal() : c;
}

bool isInside(const fs::path& file, const fs::path& folder) {
    const fs::path rel = file.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

}  // namespace

fs::path screenshotFolder(const std::optional<fs::path>& screenshots, const std::optional<fs::path>& journal) {
    if (screenshots) return *screenshots;
    if (journal) {
        const fs::path parent = journal->parent_path();
        return parent.empty() ? fs::path(".") : parent;
    }
    return "screenshots";
}

engine::Result<fs::path> resolveScreenshotPath(const std::string& name, const ScreenshotRules& rules) {
    const fs::path given(name);
    if (given.extension() != ".png") return engine::Error{"\"" + name + "\" is not a .png file"};
    const fs::path file = canonicalOf(given.is_absolute() ? given : rules.folder / given);
    auto refuse = [&](const std::string& what) {
        return engine::Error{"\"" + name + "\" would overwrite " + what + " (" + file.string() + ")"};
    };
    if (!rules.scenario.empty() && file == canonicalOf(rules.scenario)) return refuse("the scenario");
    if (rules.journal && file == canonicalOf(*rules.journal)) return refuse("the journal");
    if (!rules.dataRoot.empty() && isInside(file, canonicalOf(rules.dataRoot))) return refuse("the game's data");
    std::error_code ec;
    if (fs::is_directory(file, ec)) return engine::Error{"\"" + name + "\" is a folder (" + file.string() + ")"};
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return engine::Error{"\"" + name + "\": cannot create the folder " + file.parent_path().string() + ": " +
                             ec.message()};
    return file;
}

}  // namespace parkour::app
