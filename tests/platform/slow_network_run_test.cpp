// Whole headless runs that take their remote values from a loopback web
// server: the journal is the same run after run, however the threads were
// timed, and against a server that sends its answer a byte at a time a stop
// signal ends the run at the end of the frame it comes in, with its exit code
// and the journal's end line.
#include <pthread.h>

#include <csignal>

#include "app/interrupt.hpp"
#include "game_run.hpp"
#include "support/slow_server.hpp"

namespace platform_test {
namespace {

using test_support::SlowServer;

// The program's own handlers for the length of a test, then the test
// program's again.
class InterruptHandlers {
public:
    InterruptHandlers() {
        for (int i = 0; i < 4; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
        parkour::app::installInterruptHandlers();
    }
    ~InterruptHandlers() {
        for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
        parkour::app::clearInterrupt();
    }

private:
    static constexpr int kSignals[4] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
    struct sigaction saved_[4] {};
};

TEST_F(GameRun, AStopSignalDuringASlowRemoteFetchEndsTheRunAtOnce) {
    InterruptHandlers handlers;
    // A real SIGTERM, to the thread that runs the game, as soon as the fetch
    // has reached the server. 63 bytes a fifth of a second apart: the old
    // client took the whole body (its per-read time-outs never fired) and
    // only then saw the signal.
    const pthread_t game = pthread_self();
    SlowServer slow(SlowServer::Mode::TrickleBody, std::string(63, ' '), std::chrono::milliseconds(200),
                    [game] { pthread_kill(game, SIGTERM); });
    auto r = run(R"({"steps": [{"run": 60}]})", slow.url("/values"));
    EXPECT_EQ(slow.accepted(), 1) << "the run fetched its values from the slow server";
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.message;
    EXPECT_EQ(r.status, parkour::app::RunStatus::Interrupted);
    ASSERT_FALSE(r.journal.empty());
    EXPECT_EQ(r.journal.back()["status"], "interrupted");
    EXPECT_LT(slow.sent(), slow.answerSize()) << "the run ended long before the answer was out";
}

TEST_F(GameRun, ValuesFromAWebAddressArriveAtTheSameFrameInEveryRun) {
    SlowServer server(SlowServer::Mode::Answer, R"({"Inter_timer_ad": 45, "Im_all": false})");
    std::vector<std::vector<std::string>> journals;
    for (int i = 0; i < 3; ++i) {
        auto r = run(R"({"remote_config": {"latency": 0.2}, "steps": [{"run": 2}]})", server.url("/values"));
        ASSERT_EQ(r.exitCode, 0) << r.message;
        std::vector<std::string> lines;
        for (auto& l : r.journal) {
            l.erase("scenario");  // each run has a file and a folder of its own
            l.erase("data_dir");
            lines.push_back(l.dump());
        }
        journals.push_back(std::move(lines));
    }
    EXPECT_EQ(server.accepted(), 3);
    bool activated = false;
    for (const auto& l : journals[0])
        activated = activated || l.find(R"("event":"activated","changed":true,"keys":["Im_all","Inter_timer_ad"])") !=
                                     std::string::npos;
    EXPECT_TRUE(activated) << "the server's values became the active ones";
    for (std::size_t run = 1; run < journals.size(); ++run) {
        ASSERT_EQ(journals[run].size(), journals[0].size());
        for (std::size_t i = 0; i < journals[0].size(); ++i) ASSERT_EQ(journals[run][i], journals[0][i]) << "line " << i;
    }
}

}  // namespace
}  // namespace platform_test
