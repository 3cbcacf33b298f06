// The start-up chain of the real game in whole headless runs: on a first run
// app-open ads start loading last and none is shown over the splash; on a
// later run they load right after banner and MREC and the first one is shown
// while the start-up scene is active; one that loads after the menu came
// waits for the next return to the game.
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "app/temp_dir.hpp"
#include "engine/platform/paths.hpp"

namespace ad_layer_test {
namespace {

parkour::app::RunOutcome runFile(const std::filesystem::path& scenario, const std::filesystem::path& dataDir) {
    parkour::app::RunOptions o;
    o.scenario = scenario;
    o.dataDir = dataDir;
    o.logToStderr = false;
    o.keepJournal = true;
    std::ostringstream out, err;
    auto r = parkour::app::runScenario(o, out, err);
    EXPECT_EQ(r.exitCode, 0) << err.str();
    return r;
}

// What the run asked of the mediation SDK: "load app_open", "show app_open AppOpenOnResume", ...
// and "MainMenu" where the menu scene came.
std::vector<std::string> mediationSteps(const parkour::app::RunOutcome& r) {
    std::vector<std::string> out;
    for (const auto& l : r.journal) {
        if (l["kind"] == "scene" && l["event"] == "loaded" && l["name"] == "MainMenu") out.push_back("MainMenu");
        if (l["kind"] != "ad" || l["sdk"] != "mediation" || !l.contains("format")) continue;
        const std::string op = l["op"], format = l["format"];
        if (op == "load" && format != "banner" && format != "mrec") out.push_back("load " + format);
        if (op == "show" && format == "app_open") out.push_back("show app_open " + l["placement"].get<std::string>());
    }
    return out;
}

TEST(SplashRun, FirstAndSecondRunsOfTheShippedScenarios) {
    app_test::TempDir tmp;
    const auto first = mediationSteps(runFile(engine::dataRoot() / "scenarios" / "first_run.json", tmp / "a"));
    const std::vector<std::string> firstHead = {"load interstitial", "load rewarded", "load app_open", "MainMenu",
                                                "show app_open AppOpenOnResume"};
    ASSERT_GE(first.size(), firstHead.size());
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 5), firstHead);

    const auto second = mediationSteps(runFile(engine::dataRoot() / "scenarios" / "second_run.json", tmp / "b"));
    const std::vector<std::string> secondHead = {"load app_open", "load interstitial", "load rewarded",
                                                 "show app_open AppOpenSecondTimeonward"};
    ASSERT_GE(second.size(), secondHead.size());
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 4), secondHead);
    EXPECT_NE(std::find(second.begin(), second.end(), "MainMenu"), second.end());
}

TEST(SplashRun, AnAppOpenThatLoadsAfterTheMenuCameWaitsForTheNextReturn) {
    app_test::TempDir tmp;
    app_test::writeFile(tmp / "late.json", R"({
        "prefs": {"AppOpenSplash": 1},
        "ads": {"mediation": {"app_open": {"load_seconds": 5}}},
        "steps": [{"run_until": {"scene": "MainMenu"}, "timeout": 10}, {"run": 6},
                  {"background": 2}, {"run": 1}]})");
    const auto steps = mediationSteps(runFile(tmp / "late.json", tmp / "data"));
    std::vector<std::string> shows;
    for (const auto& s : steps)
        if (s == "MainMenu" || s.rfind("show", 0) == 0) shows.push_back(s);
    EXPECT_EQ(shows, (std::vector<std::string>{"MainMenu", "show app_open AppOpenOnResume"}));
}

// The run ends while the direct network's app-open ad (shown over the splash)
// is still up: the run ends cleanly, and everything of the ad simulation goes
// with it (the sanitizer build's leak check fails the test otherwise).
TEST(SplashRun, ARunThatEndsWhileTheDirectAppOpenAdIsUpEndsCleanly) {
    app_test::TempDir tmp;
    app_test::writeFile(tmp / "up.json", R"({
        "remote_config": {"values": {"use_admob_appOpen": true}},
        "ads": {"network": {"app_open": {"show_seconds": 600}}},
        "steps": [{"run": 5}]})");
    const auto r = runFile(tmp / "up.json", tmp / "data");
    bool opened = false, closed = false;
    for (const auto& l : r.journal) {
        if (l["kind"] != "ad_event" || l.value("sdk", "") != "network" || l.value("format", "") != "app_open")
            continue;
        opened = opened || l["event"] == "opened";
        closed = closed || l["event"] == "closed";
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
}

}  // namespace
}  // namespace ad_layer_test
