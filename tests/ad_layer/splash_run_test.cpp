// The start-up chain of the real game in whole headless runs: the splash
// app-open is shown only while the start-up scene is active; one that loads
// after the menu came waits for the next return to the game.
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "app/temp_dir.hpp"

namespace ad_layer_test {
namespace {

std::vector<engine::ojson> appOpenShows(const parkour::app::RunOutcome& r, long long& menuFrame) {
    std::vector<engine::ojson> out;
    for (const auto& l : r.journal) {
        if (l["kind"] == "scene" && l["event"] == "loaded" && l["name"] == "MainMenu") menuFrame = l["frame"];
        if (l["kind"] == "ad" && l["sdk"] == "mediation" && l["op"] == "show" && l["format"] == "app_open")
            out.push_back(l);
    }
    return out;
}

TEST(SplashRun, AnAppOpenThatLoadsAfterTheMenuCameWaitsForTheNextReturn) {
    app_test::TempDir tmp;
    app_test::writeFile(tmp / "late.json", R"({
        "prefs": {"AppOpenSplash": 1},
        "ads": {"mediation": {"app_open": {"load_seconds": 5}}},
        "steps": [{"run_until": {"scene": "MainMenu"}, "timeout": 10}, {"run": 6},
                  {"background": 2}, {"run": 1}]})");
    parkour::app::RunOptions o;
    o.scenario = tmp / "late.json";
    o.dataDir = tmp / "data";
    o.logToStderr = false;
    o.keepJournal = true;
    std::ostringstream out, err;
    const auto r = parkour::app::runScenario(o, out, err);
    ASSERT_EQ(r.exitCode, 0) << err.str();
    long long menuFrame = -1;
    const auto shows = appOpenShows(r, menuFrame);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["placement"], "AppOpenOnResume");
    EXPECT_GT(shows[0]["frame"].get<long long>(), menuFrame);
}

}  // namespace
}  // namespace ad_layer_test
