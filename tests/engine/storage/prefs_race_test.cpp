// Several processes opening one new store at the same moment (two QA runs
// started together on one --data-dir, the game started twice): every one of
// them opens it, the schema is made once, and what each saves is there.
// Forked children wait on a gate so their opens overlap; each round starts
// from a new folder in one of the states a first start can find.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "engine/storage/prefs_store.hpp"
#include "temp_dir.hpp"

using engine::PrefsStore;
using prefs_test::TempDir;
using prefs_test::writeFile;

namespace {

// Reads everything from fd until every writer has closed it.
std::string readAll(int fd) {
    std::string out;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            out.append(chunk, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return out;
    }
}

// In a forked child: waits for the gate to open, opens the store, saves one
// key of its own, and reports one line ("N ok" or "N error: ...") on `report`.
[[noreturn]] void openAndSave(const std::filesystem::path& dir, int gate, int report, int n) {
    char go;
    (void)::read(gate, &go, 1);  // returns when the parent closes the gate's other end
    std::string line = std::to_string(n);
    {
        PrefsStore::OpenProblem problem{};
        auto opened = PrefsStore::open(dir, &problem);
        if (!opened) {
            line += " error: open: " + opened.error().message;
        } else {
            opened.value()->setInt("opener " + std::to_string(n), n);
            if (auto saved = opened.value()->save(); !saved)
                line += " error: save: " + saved.error().message;
            else
                line += " ok";
        }
    }
    line += "\n";
    (void)::write(report, line.data(), line.size());  // one short write: whole on a pipe
    ::_exit(0);
}

TEST(PrefsRace, OpenersRacingOnANewStoreAllOpenIt) {
    // What a first start finds: nothing at all, an empty folder, or the empty
    // file a start killed while creating the store leaves.
    enum class Start { NoFolder, EmptyFolder, EmptyFile };
    constexpr int kRounds = 30, kOpeners = 3;
    TempDir tmp;
    for (int round = 0; round < kRounds; ++round) {
        const Start start = static_cast<Start>(round % 3);
        const std::filesystem::path dir = tmp / ("round" + std::to_string(round)) / "parkour";
        if (start == Start::EmptyFolder) std::filesystem::create_directories(dir);
        if (start == Start::EmptyFile) writeFile(dir / PrefsStore::kFileName, "");

        int gate[2], report[2];
        ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        std::vector<pid_t> children;
        for (int n = 0; n < kOpeners; ++n) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0) << "fork failed";
            if (pid == 0) {
                ::close(gate[1]);
                ::close(report[0]);
                openAndSave(dir, gate[0], report[1], n);
            }
            children.push_back(pid);
        }
        ::close(gate[0]);
        ::close(report[1]);
        ::close(gate[1]);  // every child starts now
        const std::string lines = readAll(report[0]);
        ::close(report[0]);
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": status " << status;
        }

        SCOPED_TRACE("round " + std::to_string(round) + ", start " + std::to_string(static_cast<int>(start)));
        for (int n = 0; n < kOpeners; ++n) {
            const std::string mine = std::to_string(n) + " ok\n";
            EXPECT_NE(lines.find(mine), std::string::npos) << "opener " << n << " did not open and save:\n" << lines;
        }
        auto reopened = PrefsStore::open(dir);
        ASSERT_TRUE(reopened.ok()) << reopened.error().message;
        for (int n = 0; n < kOpeners; ++n)
            EXPECT_EQ(reopened.value()->getInt("opener " + std::to_string(n), -1), n) << "opener " << n << "'s save";
        if (HasFailure()) break;
    }
}

}  // namespace
