#include "engine/platform/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#ifndef PARKOUR_DATA_DIR
#error "PARKOUR_DATA_DIR must name the game's data folder (set on parkour_engine)"
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

// An environment variable, or empty when unset: an empty value counts as unset.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path homeDir() {
    if (fs::path home = env("HOME"); home.is_absolute()) return home;
    // Started with no HOME (some service managers do): ask the user database.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        fs::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    std::error_code ec;
    return fs::current_path(ec);
}

}  // namespace

fs::path defaultDataDir() {
    if (fs::path xdg = env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "parkour";
    return homeDir() / ".local" / "share" / "parkour";
}

fs::path dataRoot() {
    if (std::string over = env("PARKOUR_DATA"); !over.empty()) return over;
    return PARKOUR_DATA_DIR;
}

}  // namespace engine
