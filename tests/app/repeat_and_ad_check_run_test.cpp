// Repeat steps and the ad invariants condition in whole runs of the tests'
// own small game.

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

}  // namespace
}  // namespace app_test
