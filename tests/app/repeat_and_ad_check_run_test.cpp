// Repeat steps and the ad invariants condition in whole runs of the tests'
// own small game.

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "app/interrupt.hpp"
#include "run_fixture.hpp"

namespace app_test {
namespace {

using parkour::app::RunStatus;

TEST_F(HeadlessRunTest, RepeatRunsItsStepsEachRoundAndNamesTheRoundOfAFailure) {
    auto r = run(R"({"steps": [
        {"repeat": 3, "steps": [{"run": 0.5}, {"repeat": 2, "steps": [{"dump": "clock"}]}]},
        {"repeat": 4, "steps": [{"run": 0.25}, {"expect": {"scene": "Second"}}]}]})");
    EXPECT_EQ(r.outcome.exitCode, 3);
    EXPECT_EQ(r.outcome.status, RunStatus::ExpectFailed);
    EXPECT_NE(r.outcome.message.find(": step 1.1 (\"expect\", round 1 of 4): {\"scene\":\"Second\"} did not hold"),
              std::string::npos)
        << r.outcome.message;
    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 6u);
    EXPECT_EQ(dumps.back()["snapshot"]["real_time"], 1.5) << "three rounds of half a second";
    auto steps = linesOf(r.outcome, "step");
    // 3 × (run, 2 dumps, inner repeat) + the outer repeat, then run and expect
    // of round 1 and the failed repeat.
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ(steps[2]["step"], "0.1.0");
    EXPECT_EQ(steps[2]["round"], 2) << "the innermost repeat's round";
    EXPECT_EQ(steps[2]["index"], 0);
    EXPECT_EQ(steps[12]["action"], "repeat");
    EXPECT_EQ(steps[12]["args"], 3);
    EXPECT_FALSE(steps[12].contains("round")) << "the repeat itself is a top-level step";
    EXPECT_EQ(steps[14]["step"], "1.1");
    EXPECT_EQ(steps[14]["reason"], r.outcome.message);
    EXPECT_EQ(steps[15]["action"], "repeat");
    EXPECT_TRUE(steps[15].contains("reason"));
}

TEST_F(HeadlessRunTest, AdInvariantsHoldUntilARewardComesWithoutAnAd) {
    auto r = run(R"({"steps": [
        {"run": 0.5},
        {"expect": {"ad_invariants": "hold"}},
        {"call": {"component": "Probe", "method": "Reward", "args": ["Rwd_skip"]}},
        {"run": 1},
        {"run_until": {"not": {"ad_invariants": "hold"}}, "timeout": 1},
        {"expect": {"ad_invariants": "hold", "rules": {"capping_seconds": 30}}}]})");
    EXPECT_EQ(r.outcome.exitCode, 3);
    const std::string& m = r.outcome.message;
    EXPECT_NE(m.find(": step 5 (\"expect\"): "), std::string::npos) << m;
    // The rules of each condition have their own check, over the whole run.
    EXPECT_NE(m.find("1 ad rule(s) broken, the first at frame 30 (rt 0.5): reward: reward for \"Rwd_skip\" without"),
              std::string::npos)
        << m;
}

// What a scenario asks for is added up before it runs: work (steps and
// frames, repeats multiplied out) up to a billion, real time below what the
// clock counts (2^60 ticks: 12,186 years at 1000 fps).
TEST_F(HeadlessRunTest, AScenarioThatWouldNeverEndIsRefusedBeforeItRuns) {
    const std::string instant = R"({"dump": "clock"})";
    std::string nested = instant;
    for (int depth = 0; depth < 4; ++depth) nested = R"({"repeat": 100000, "steps": [)" + nested + "]}";
    struct Case {
        const char* name;
        std::string scenario;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"instant_steps_four_deep", R"({"steps": [)" + nested + "]}",
         {"up to 100,001,000,010,000,100,001 steps and frames", "more than the 1,000,000,000 a run may do"}},
        {"days_of_frames", R"({"steps": [{"repeat": 20000, "steps": [{"run": 86400}]}]})",
         {"up to 103,680,020,001 steps and frames"}},
        {"years_of_background", R"({"fps": 1000, "steps": [{"repeat": 13000, "steps": [{"background": 31536000}]}, {"run": 1}]})",
         {"up to 409968000001 s (12991 years) of real time", "can count at 1000 fps (384307168202 s, 12178 years)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(c.scenario);
        EXPECT_EQ(r.outcome.exitCode, 2);
        EXPECT_EQ(r.outcome.status, RunStatus::Invalid);
        for (const auto& text : c.says) EXPECT_NE(r.outcome.message.find(text), std::string::npos) << r.outcome.message;
        EXPECT_EQ(linesOf(r.outcome, "scene").size(), 0u) << "nothing of the game ran";
    }

    // Just inside the clock: twelve thousand years away, and the run ends.
    auto far = run(R"({"fps": 1000, "steps": [{"repeat": 12000, "steps": [{"background": 31536000}]}, {"run": 1}]})",
                   [](auto& o) {
                       o.journal.reset();  // 80,000 lines to say what realTime says
                       o.keepJournal = false;
                   });
    ASSERT_EQ(far.outcome.exitCode, 0) << far.outcome.message;
    EXPECT_NEAR(far.outcome.realTime, 12000.0 * 31536000 + 1, 1e-3);
}

// A signal from outside while a long repeat of instant steps runs (no frame
// ends to look for it): the run stops after the step it came in.
TEST_F(HeadlessRunTest, ASignalStopsARunBetweenStepsThatRunNoFrame) {
    // The signal comes once the run is past its start (whose own check would
    // take it at the end of a frame) and into the dumps.
    // A real SIGTERM, taken by the program's own handler on the run's thread.
    parkour::app::installInterruptHandlers();
    g_probeReady = false;
    const pthread_t runThread = ::pthread_self();
    std::thread sender([runThread] {
        for (int waited = 0; !g_probeReady && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::pthread_kill(runThread, SIGTERM);
    });
    auto r = run(R"({"steps": [{"call": {"component": "Probe", "method": "Ready"}},
                               {"repeat": 1000, "steps": [{"repeat": 1000, "steps": [{"dump": "clock"}]}]}]})",
                 [](auto& o) {
                     o.journal.reset();
                     o.keepJournal = false;
                 });
    sender.join();
    parkour::app::clearInterrupt();
    EXPECT_EQ(r.outcome.exitCode, 128 + 15) << r.outcome.message;
    EXPECT_EQ(r.outcome.status, RunStatus::Interrupted);
    EXPECT_NE(r.outcome.message.find("stopped by signal 15 after the step"), std::string::npos) << r.outcome.message;
    EXPECT_LT(r.outcome.journalLines, 1'000'000u) << "stopped well before the million dumps";
}

}  // namespace
}  // namespace app_test
