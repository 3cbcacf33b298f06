// A store the game may not write, or a disk that fills up: open() says what
// is wrong with the system's own words and names the file, save() reports the
// failure, and nothing saved before is lost.
//
// Each case runs in a child process: as root (as CI runs) permission bits do
// not stop a write, so the child becomes user "nobody" where it needs to, and
// mounts it makes (a read-only bind, a tiny tmpfs) live in its own mount
// namespace and vanish with it. Where the machine allows neither, the case is
// skipped.

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/prefs_store.hpp"
#include "prefs_forge.hpp"
#include "temp_dir.hpp"

using engine::PrefsStore;
using prefs_test::folderState;
using prefs_test::makeStore;
using prefs_test::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
const std::string kSkip = "skip: ";

// Runs `body` in a child process and returns the text it returned.
std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return "pipe2 failed";
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        const std::string out = body();
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\nchild died, wait status " + std::to_string(status);
    return out;
}

// In the child: stop being root, so that permission bits apply.
std::string becomeNobody() {
    if (::geteuid() != 0) return {};
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        return kSkip + "cannot become user nobody";
    return {};
}

// In the child: a mount namespace of its own, so its mounts end with it.
std::string privateMounts() {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return kSkip + "no private mount namespace here (" + std::strerror(errno) + ")";
    return {};
}

std::string openMessage(const fs::path& dir) {
    auto r = PrefsStore::open(dir);
    return r.ok() ? "opened" : r.error().message;
}

struct Unwritable {
    const char* name;
    // Run in the child on the folder holding a valid store; returns open()'s message or a skip.
    std::function<std::string(const fs::path& data)> attempt;
    std::vector<std::string> expected;  // parts of the message
};

void PrintTo(const Unwritable& c, std::ostream* os) { *os << c.name; }

const Unwritable kUnwritable[] = {
    {"FolderWithoutWritePermission",
     [](const fs::path& data) {
         ::chmod(data.c_str(), 0555);
         if (auto skip = becomeNobody(); !skip.empty()) return skip;
         return openMessage(data);
     },
     {"no permission to write in the folder", "Permission denied"}},
    {"FileWithoutWritePermission",
     [](const fs::path& data) {
         ::chmod(data.c_str(), 0777);
         ::chmod((data / "prefs.sqlite3").c_str(), 0444);
         if (auto skip = becomeNobody(); !skip.empty()) return skip;
         return openMessage(data);
     },
     {"no permission to read and write the file", "Permission denied"}},
    {"ReadOnlyFileSystem",
     [](const fs::path& data) {
         if (auto skip = privateMounts(); !skip.empty()) return skip;
         if (::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
             ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
             return kSkip + "cannot mount read-only (" + std::strerror(errno) + ")";
         return openMessage(data);
     },
     {"read-only file system", "Read-only file system"}},
};

class PrefsUnwritable : public ::testing::TestWithParam<Unwritable> {};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsUnwritable, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsUnwritable, IsRefusedSayingWhyAndKeepsTheStore) {
    const Unwritable& c = GetParam();
    TempDir tmp;
    ::chmod(tmp.path().c_str(), 0755);  // so that user nobody can reach the store
    const fs::path data = tmp.path() / "data";
    makeStore(data);
    const auto before = folderState(tmp.path());

    const std::string msg = inChild([&] { return c.attempt(data); });
    if (msg.rfind(kSkip, 0) == 0) GTEST_SKIP() << msg;
    std::printf("refused as expected: %s\n", msg.c_str());
    EXPECT_NE(msg.find((data / "prefs.sqlite3").string()), std::string::npos) << msg;
    for (const auto& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << part << " in: " << msg;
    EXPECT_EQ(msg.find("damaged"), std::string::npos) << msg;

    ::chmod(data.c_str(), 0755);
    ::chmod((data / "prefs.sqlite3").c_str(), 0644);
    EXPECT_EQ(folderState(tmp.path()), before);
    auto r = PrefsStore::open(data);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value()->getInt("good"), 1);
}

TEST(PrefsFullDisk, FailedSavesAreReportedAndEarlierSavesKept) {
    TempDir tmp;
    const fs::path data = tmp.path() / "full";
    fs::create_directory(data);
    const std::string report = inChild([&]() -> std::string {
        if (auto skip = privateMounts(); !skip.empty()) return skip;
        if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k") != 0)
            return kSkip + "cannot mount a tmpfs (" + std::strerror(errno) + ")";
        std::string out;
        {
            auto r = PrefsStore::open(data);
            if (!r.ok()) return "open failed: " + r.error().message;
            PrefsStore& store = *r.value();
            store.setInt("coins", 120);
            if (engine::Status s = store.save(); !s) return "small save failed: " + s.error().message;
            store.setString("huge", std::string(200000, 'x'));
            store.setInt("coins", 130);
            const engine::Status big = store.save();
            out += big ? "big save: ok\n" : "big save: " + big.error().message + "\n";
            out += store.hasUnsavedChanges() ? "still pending\n" : "nothing pending\n";
            out += "in memory: " + std::to_string(store.getString("huge").size()) + "\n";
        }
        // Whatever the failed save left, the next start sees the last save that succeeded.
        auto again = PrefsStore::open(data);
        if (!again.ok()) return out + "reopen failed: " + again.error().message;
        out += "coins " + std::to_string(again.value()->getInt("coins")) + ", huge " +
               (again.value()->hasKey("huge") ? "kept" : "absent") + "\n";
        return out;
    });
    if (report.rfind(kSkip, 0) == 0) GTEST_SKIP() << report;
    std::printf("%s", report.c_str());
    EXPECT_NE(report.find("big save: prefs store " + (data / "prefs.sqlite3").string() + ": save failed"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("database or disk is full"), std::string::npos) << report;
    EXPECT_NE(report.find("still pending"), std::string::npos) << report;
    EXPECT_NE(report.find("in memory: 200000"), std::string::npos) << report;
    EXPECT_NE(report.find("coins 120, huge absent"), std::string::npos) << report;
}

}  // namespace
