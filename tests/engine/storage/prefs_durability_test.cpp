// Durability under a killed process: prefs_child loops setting a counter (and
// keys derived from it) and saving, printing each saved counter. Over several
// rounds the test SIGKILLs it at varied moments (during start-up and open,
// and mid-loop), then checks that the store opens cleanly, holds at least the
// last counter the child reported as saved, and that the other keys match
// that counter (they were written in the same transaction). The test waits on
// the child's output; that wait has only a generous safety limit, no timing.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "engine/storage/prefs_files.hpp"
#include "engine/storage/prefs_store.hpp"
#include "temp_dir.hpp"

#ifndef PREFS_CHILD
#error "PREFS_CHILD must be the path of the prefs_child program"
#endif

using engine::PrefsStore;
using prefs_test::TempDir;

namespace {

constexpr int kSafetyLimitMs = 30000;  // only so a broken child cannot hang the suite
const std::string kQuoteKey = "key with spaces 'and' \"quotes\" \xC3\xBC";

class Child {
public:
    explicit Child(const std::string& dir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe2 failed";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::execl(PREFS_CHILD, PREFS_CHILD, dir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        fd_ = fds[0];
        if (pid_ < 0) ADD_FAILURE() << "fork failed";
    }
    ~Child() {
        kill();
        if (fd_ >= 0) ::close(fd_);
    }

    // Next complete line of output; false at end of output or on the safety limit.
    bool readLine(std::string& line) {
        for (;;) {
            auto nl = buf_.find('\n');
            if (nl != std::string::npos) {
                line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return true;
            }
            if (eof_ || fd_ < 0) return false;
            pollfd p{fd_, POLLIN, 0};
            int pr = ::poll(&p, 1, kSafetyLimitMs);
            if (pr == 0) {
                ADD_FAILURE() << "prefs_child printed nothing for " << kSafetyLimitMs << " ms";
                eof_ = true;
                return false;
            }
            if (pr < 0) continue;
            char chunk[4096];
            ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n < 0) continue;
            if (n == 0)
                eof_ = true;
            else
                buf_.append(chunk, static_cast<size_t>(n));
        }
    }

    // SIGKILL and reap; returns the wait status.
    int kill() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = 0;
    bool eof_ = false;
    std::string buf_;
};

void spin(std::chrono::microseconds d) {
    auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Handles one line of the child's output: "start N", a saved counter, or an error.
void takeLine(const std::string& line, long long& lastSaved, long long& start, int round) {
    if (line.rfind("error:", 0) == 0) {
        ADD_FAILURE() << "round " << round << ": prefs_child: " << line;
    } else if (line.rfind("start ", 0) == 0) {
        start = std::stoll(line.substr(6));
    } else {
        long long n = std::stoll(line);
        EXPECT_EQ(n, lastSaved < 0 ? n : lastSaved + 1) << "round " << round << ": counters out of order";
        lastSaved = n;
    }
}

// Opens the store and checks it holds counter c with c in [lastSaved, lastSaved + 1]
// (the child may have committed one more before printing it), and that every
// key written with the counter matches it. Returns c.
long long checkStore(const std::filesystem::path& dir, long long lastSaved, int round) {
    auto r = PrefsStore::open(dir);
    if (!r.ok()) {
        ADD_FAILURE() << "round " << round << ": store does not open after a kill: " << r.error().message;
        return -1;
    }
    const PrefsStore& s = *r.value();
    const int c = s.getInt("counter", 0);
    SCOPED_TRACE("round " + std::to_string(round) + ", counter " + std::to_string(c) + ", last reported " +
                 std::to_string(lastSaved));
    EXPECT_GE(c, lastSaved < 0 ? 0 : lastSaved) << "a reported save was lost";
    if (lastSaved >= 0) {
        EXPECT_LE(c, lastSaved + 1);
    }
    if (c == 0) {
        EXPECT_TRUE(s.snapshot().empty()) << "keys without a counter";
        return 0;
    }
    EXPECT_EQ(s.getString("counter_text", "?"), std::to_string(c));
    EXPECT_EQ(s.getFloat("counter_half", -1.0f), static_cast<float>(c) / 2.0f);
    EXPECT_EQ(s.getInt(kQuoteKey, 0), -c);
    if (c % 2) {
        EXPECT_EQ(s.getInt("odd", -1), c);
    } else {
        EXPECT_FALSE(s.hasKey("odd"));
    }
    EXPECT_EQ(s.snapshot().size(), c % 2 ? 5u : 4u);
    return c;
}

TEST(PrefsDurability, SavedValuesSurviveSigkill) {
    TempDir dir;
    const std::string storeDir = (dir.path() / "parkour").string();  // created by the child
    long long lastSaved = -1;  // last counter the child reported as saved (-1: none yet)
    long long onDisk = 0;      // the counter the store held after the previous round
    int unreported = 0;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        long long start = -1;
        {
            Child child(storeDir);
            if (round % 5 == 0) {
                // Kill during exec or open (or the schema's creation in round 0).
                spin(std::chrono::microseconds(round * 150));
            } else {
                // Kill mid-loop: after a varied number of saves, then a varied pause.
                std::string line;
                const int saves = (round * 7) % 23;
                int seen = 0;
                while (seen <= saves && child.readLine(line)) {
                    takeLine(line, lastSaved, start, round);
                    if (line.rfind("start ", 0) != 0) ++seen;
                    if (line.rfind("error:", 0) == 0) break;
                }
                spin(std::chrono::microseconds((round * 37) % 11 * 40));
            }
            int status = child.kill();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "round " << round << ": prefs_child ended by itself, status " << status;
            // Whatever it printed before dying counts as reported.
            std::string line;
            while (child.readLine(line)) takeLine(line, lastSaved, start, round);
        }
        // The child starts from what the previous round left on disk.
        if (start >= 0) {
            EXPECT_EQ(start, onDisk) << "round " << round;
        }
        long long c = checkStore(storeDir, lastSaved, round);
        if (HasFailure()) break;
        onDisk = c;
        if (lastSaved < c) {  // a commit the child did not live to report
            lastSaved = c;
            ++unreported;
        }
    }
    EXPECT_GT(lastSaved, 0) << "the child never reported a save";
    std::printf("%lld saves over %d rounds; %d kills fell between a commit and its report\n", lastSaved, kRounds,
                unreported);
}

// A start refused while another process opened the store after it looked
// (two starts at once) takes away only what it made: the -wal and -shm it
// did not see are the other process's, in use, and the -wal holds its saves.
TEST(PrefsDurability, ARefusalLeavesTheFilesOfAStoreAnotherProcessHasOpen) {
    TempDir dir;
    const std::filesystem::path storeDir = dir.path() / "parkour";
    long long lastSaved = -1, start = -1;
    Child child(storeDir.string());
    std::string line;
    for (int seen = 0; seen < 3 && child.readLine(line); ++seen) takeLine(line, lastSaved, start, 0);
    ASSERT_GT(lastSaved, 0) << "the child never saved";

    engine::prefs_files::StoreFiles seenBefore;  // the store, with no -wal or -shm beside it yet
    seenBefore.file = seenBefore.real = storeDir / PrefsStore::kFileName;
    seenBefore.exists = true;
    engine::prefs_files::removeMadeByCheck(seenBefore);
    EXPECT_TRUE(std::filesystem::exists(seenBefore.shm())) << "the -shm of a store in use was removed";
    EXPECT_TRUE(std::filesystem::exists(seenBefore.wal()));

    child.kill();
    while (child.readLine(line)) takeLine(line, lastSaved, start, 0);
    checkStore(storeDir, lastSaved, 0);
}

}  // namespace
