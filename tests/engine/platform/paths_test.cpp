/*
 * Checks how the data folders are chosen from environment variables. Each case sets or unsets
 * variables through a guard object, asks for the path, and gets the old values back when the guard
 * leaves its scope. The environment belongs to the whole process, so a value left behind would
 * reach later tests.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/paths.hpp"

namespace fs = std::filesystem;

namespace {

// Sets or unsets one environment variable for a test and puts it back after.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the setenv below may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        // An empty optional means the variable did not exist before, so it is removed again and
        // not set to an empty text.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeOnlyWhenAbsolute) {
    EnvVar home("HOME", "/home/cadet");
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/parkour"},
        {std::nullopt, "/home/cadet/.local/share/parkour"},
        {"", "/home/cadet/.local/share/parkour"},
        {"relative/share", "/home/cadet/.local/share/parkour"},
    };
    for (const auto& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::defaultDataDir(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
}

TEST(DefaultDataDir, WithoutHomeStillGivesAnAbsoluteFolder) {
    EnvVar home("HOME", std::nullopt);
    EnvVar xdg("XDG_DATA_HOME", std::nullopt);
    const fs::path dir = engine::defaultDataDir();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "parkour");
}

TEST(DataRoot, IsTheBuiltInDataFolderUnlessOverridden) {
    {
        EnvVar over("PARKOUR_DATA", std::nullopt);
        EXPECT_EQ(engine::dataRoot(), fs::path(PARKOUR_DATA_DIR));
        EXPECT_TRUE(fs::is_directory(engine::dataRoot() / "profiles"));
    }
    {
        EnvVar over("PARKOUR_DATA", "");
        EXPECT_EQ(engine::dataRoot(), fs::path(PARKOUR_DATA_DIR));
    }
    {
        EnvVar over("PARKOUR_DATA", "/opt/parkour/data");
        EXPECT_EQ(engine::dataRoot(), fs::path("/opt/parkour/data"));
    }
}

}  // namespace
