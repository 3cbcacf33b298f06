// The level panels on whole headless runs of the LevelTest scene, with the
// simulated ad SDKs behind the real facade: every placement of the four
// panels reaches the SDK where the panel table puts it, each interstitial
// only while its remote flag is on, and the flows around them (restart,
// rewarded skip and its cancel, pause to settings and home under the black
// cover, win to next and home) end where a player expects.

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "app/run_options.hpp"
#include "engine/platform/paths.hpp"
#include "support/temp_dir.hpp"

namespace parkour::test {
namespace {

using engine::ojson;

// Boot to the menu, let the ads load, open the level.
constexpr const char* kPrelude = R"([
    {"run_until": {"scene": "MainMenu"}, "timeout": 20}, {"run": 12},
    {"load": "LevelTest"}, {"run_until": {"scene": "LevelTest"}, "timeout": 5}, {"run": 1}])";

// Outcome and error text of one headless run. The queries below scan outcome.journal in memory,
// which run() asks for with keepJournal, so the journal file on disk is not opened again.
struct LevelRun {
    parkour::app::RunOutcome outcome;
    std::string err;

    // Placements the game asked an SDK to show, "format:placement", in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        // The const operator[] of nlohmann::json must not be given a missing key, so this relies
        // on each journal line having a "kind". Fields that only some lines carry go through
        // value() with a default, or through contains() before they are read.
        for (const auto& l : outcome.journal)
            if (l["kind"] == "ad" && l.value("op", "") == "show" && l.contains("placement"))
                out.push_back(l["format"].get<std::string>() + ":" + l["placement"].get<std::string>());
        return out;
    }
    // Matches the whole "format:placement" string, so an MREC and an interstitial with similar
    // names cannot be mistaken for each other. Several shows of one placement still count as a
    // plain yes.
    bool showed(const std::string& what) const {
        auto s = shown();
        return std::find(s.begin(), s.end(), what) != s.end();
    }
    bool loaded(const std::string& scene) const {
        for (const auto& l : outcome.journal)
            if (l["kind"] == "scene" && l.value("event", "") == "loaded" && l.value("name", "") == scene) return true;
        return false;
    }
};

// Writes a scenario file, plays it headless and hands back the result. GoogleTest builds a new
// fixture for each test, so the temp directory and the run counter start afresh there too.
struct LevelPanels : ::testing::Test {
    test_support::TempDir tmp;
    int runs = 0;

    // `steps` run after the prelude; `remote` are remote values for the run.
    LevelRun run(const std::string& steps, const ojson& remote = ojson::object()) {
        // The fixed seed and screen size keep runs comparable. In these nested braces a list of
        // string-and-value pairs becomes a JSON object, while {1920, 1080} stays an array.
        ojson scenario = {{"seed", 3}, {"device", {{"screen", {1920, 1080}}}}};
        // With no remote values the key is left out altogether, rather than written with an empty
        // object.
        if (!remote.empty()) scenario["remote_config"] = {{"values", remote}};
        // Parsed anew for each run because the caller's steps are appended to it. Those steps must
        // be a JSON array, and malformed text throws here, before anything is started.
        ojson all = ojson::parse(kPrelude);
        for (auto& s : ojson::parse(steps)) all.push_back(s);
        scenario["steps"] = all;
        // Numbers the files of this run: the second run in a test gets scenario2.json,
        // journal2.jsonl and data2. The separate data directory keeps what one run stores from
        // reaching the next.
        const int n = ++runs;
        const auto file = tmp / ("scenario" + std::to_string(n) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before runScenario opens it.
        std::ofstream(file) << scenario.dump();
        parkour::app::RunOptions o;
        o.scenario = file;
        o.journal = tmp / ("journal" + std::to_string(n) + ".jsonl");
        o.dataDir = tmp / ("data" + std::to_string(n));
        o.dataRoot = engine::dataRoot();
        o.logToStderr = false;
        o.keepJournal = true;
        std::ostringstream out, err;
        LevelRun r;
        r.outcome = parkour::app::runScenario(o, out, err);
        r.err = err.str();
        return r;
    }
};

// Each interstitial placement of the panels, on and off: the MREC of the
// panel always, the interstitial only with its flag.
struct Gate {
    // Remote value to switch. It also begins the generated test name, so it may hold only letters,
    // digits and underscores.
    const char* flag;
    // Opens the panel, then clicks the button that leaves it. The closing run of 3 seconds gives
    // the interstitial time to be requested.
    const char* steps;
    const char* mrec;          // shown whatever the flag
    const char* interstitial;  // shown only with the flag on
};

// Takes the parameter through WithParamInterface, not TestWithParam, because LevelPanels already
// derives from Test and a second Test base would make the class ambiguous.
struct PanelGate : LevelPanels, ::testing::WithParamInterface<Gate> {};

TEST_P(PanelGate, TheInterstitialFollowsItsRemoteFlagAndTheMrecDoesNot) {
    const Gate& g = GetParam();
    // Each flag value gets a complete run of its own, since the remote values are part of the
    // scenario file.
    for (bool on : {true, false}) {
        SCOPED_TRACE(std::string(g.flag) + (on ? " on" : " off"));
        LevelRun r = run(g.steps, {{g.flag, on}});
        // Leaves the whole test body on failure, so a broken run with the flag on also skips the
        // one with it off.
        ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
        EXPECT_TRUE(r.showed(std::string("mrec:") + g.mrec));
        // Comparing with the flag itself checks both directions: the placement must appear when on
        // is true and must be absent when it is false.
        EXPECT_EQ(r.showed(std::string("interstitial:") + g.interstitial), on);
    }
}

// Two rows share Intr_lvl_cmplt, for the Next and Home buttons of the win panel, and GoogleTest
// needs unique names. The appended index gives Intr_lvl_cmplt_3 and Intr_lvl_cmplt_4.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelGate,
    ::testing::Values(
        Gate{"Intr_chk_poin_cmplt",
             R"([{"teleport": "Course/CheckPoint0"}, {"run": 2},
                 {"click": "Canvas/CheckPointPanel/Panel/Window/ContinueButton"}, {"run": 3}])",
             "Mrec_Checkpoint", "Intr_chk_poin_cmplt"},
        Gate{"Intr_lvl_fail",
             R"([{"call": {"component": "LevelManager", "method": "PlayerDead"}}, {"run": 1},
                 {"click": "Canvas/FailPanel/Panel/Window/RestartButton"}, {"run": 3}])",
             "Mrec_lvl_fail", "Intr_lvl_fail"},
        Gate{"Inter_home",
             R"([{"click": "Canvas/HUD/PauseButton"}, {"run": 0.5},
                 {"click": "Canvas/PausePanel/Panel/Window/HomeButton"}, {"run": 3}])",
             "Mrec_gotohome", "Inter_home"},
        Gate{"Intr_lvl_cmplt",
             R"([{"teleport": "Course/Finish"}, {"run": 0.3},
                 {"click": "Canvas/WinPanel/Panel/Window/NextButton"}, {"run": 3}])",
             "Mrec_cmplt_pnl", "Intr_lvl_cmplt"},
        Gate{"Intr_lvl_cmplt",
             R"([{"teleport": "Course/Finish"}, {"run": 0.3},
                 {"click": "Canvas/WinPanel/Panel/Window/HomeButton"}, {"run": 3}])",
             "Mrec_gotohome", "Intr_lvl_cmplt"}),
    [](const auto& info) { return std::string(info.param.flag) + "_" + std::to_string(info.index); });

TEST_F(LevelPanels, RestartRespawnsAtTheLastCheckpointAndPutsThePanelAway) {
    // Two checkpoints are reached so that the respawn has to pick the later one, 3 and not 1. The
    // panel must still be hidden right after the death and be up 0.6 seconds later.
    LevelRun r = run(R"([{"teleport": "Course/CheckPoint1"}, {"run": 2},
                    {"click": "Canvas/CheckPointPanel/Panel/Window/ContinueButton"}, {"run": 1},
                    {"teleport": "Course/CheckPoint3"}, {"run": 0.1},
                    {"call": {"component": "LevelManager", "method": "PlayerDead"}},
                    {"expect": {"inactive": "Canvas/FailPanel/Panel"}}, {"run": 0.6},
                    {"expect": {"active": "Canvas/FailPanel/Panel"}},
                    {"click": "Canvas/FailPanel/Panel/Window/RestartButton"}, {"run": 0.1},
                    {"expect": {"all": [{"inactive": "Canvas/FailPanel/Panel"},
                                        {"position": "Player", "within": 0.5, "of": "Course/CheckPoint3"},
                                        {"value": {"component": "LevelManager", "field": "isGameFailed"}, "equals": false},
                                        {"prefs": "currentCheckPointIndex", "equals": 3}]}}])");
    // The expectations are steps of the scenario, so a failed one reaches the test through the
    // exit code, with its explanation in err.
    EXPECT_EQ(r.outcome.exitCode, 0) << r.err;
}

TEST_F(LevelPanels, TheRewardedSkipMovesOnOnlyWhenTheAdIsWatchedToTheEnd) {
    // The text must end with the closing bracket. The second run inserts its expect step just
    // before that last character, which is why the inserted text starts with a comma.
    const char* steps = R"([{"call": {"component": "LevelManager", "method": "PlayerDead"}}, {"run": 1},
                            {"click": "Canvas/FailPanel/Panel/Window/SkipWithAdButton"}, {"run": 40}])";
    LevelRun watched = run(steps);
    ASSERT_EQ(watched.outcome.exitCode, 0) << watched.err;
    EXPECT_TRUE(watched.showed("rewarded:chck_poin_skip"));
    // The skip lands on the first checkpoint, whose panel is not shown for a skip.
    LevelRun after = run(std::string(steps).insert(std::string(steps).size() - 1,
        R"(, {"expect": {"all": [{"inactive": "Canvas/FailPanel/Panel"},
                                 {"position": "Player", "within": 0.5, "of": "Course/CheckPoint0"}]}})"));
    EXPECT_EQ(after.outcome.exitCode, 0) << after.err;

    // The ad is set to be cut short before the death leads to it. The same clicks and the same 40
    // seconds must then leave the fail panel up and the game still failed.
    LevelRun cancelled = run(R"([{"set": {"ads": {"mediation": {"rewarded": {"watch_to_end": false}}}}},
                            {"call": {"component": "LevelManager", "method": "PlayerDead"}}, {"run": 1},
                            {"click": "Canvas/FailPanel/Panel/Window/SkipWithAdButton"}, {"run": 40},
                            {"expect": {"all": [{"active": "Canvas/FailPanel/Panel"},
                                                {"value": {"component": "LevelManager", "field": "isGameFailed"}, "equals": true}]}}])");
    EXPECT_EQ(cancelled.outcome.exitCode, 0) << cancelled.err;
    // Shows that the ad was really requested, so the player stayed because it was cancelled and
    // not because no ad came up.
    EXPECT_TRUE(cancelled.showed("rewarded:chck_poin_skip"));
}

TEST_F(LevelPanels, PauseLeadsToSettingsAndHomeGoesToTheMenuAfterFiveSecondsOfBlack) {
    LevelRun settings = run(R"([{"click": "Canvas/HUD/PauseButton"}, {"run": 0.5},
                           {"click": "Canvas/PausePanel/Panel/Window/SettingsButton"}, {"run": 0.5},
                           {"expect": {"all": [{"inactive": "Canvas/PausePanel/Panel"}, {"active": "Canvas/SettingsPanel/Panel"}]}}])");
    ASSERT_EQ(settings.outcome.exitCode, 0) << settings.err;
    EXPECT_TRUE(settings.showed("mrec:Mrec_pause"));
    EXPECT_TRUE(settings.showed("mrec:Setting_mrec"));

    // Without the interstitial the cover stays just as long.
    LevelRun home = run(R"([{"click": "Canvas/HUD/PauseButton"}, {"run": 0.5},
                       {"click": "Canvas/PausePanel/Panel/Window/HomeButton"},
                       {"expect": {"active": "Canvas/PausePanel/BlackScreen"}}, {"run": 4.9},
                       {"expect": {"all": [{"scene": "LevelTest"}, {"active": "Canvas/PausePanel/BlackScreen"}]}},
                       {"run_until": {"scene": "MainMenu"}, "timeout": 0.5}])",
                   {{"Inter_home", false}});
    // The scene must still be LevelTest 4.9 seconds after the click and MainMenu at most 0.5
    // seconds later, which places the change between 4.9 and 5.4 seconds.
    EXPECT_EQ(home.outcome.exitCode, 0) << home.err;
}

TEST_F(LevelPanels, TheWinPanelShowsTheSkinWornAndNextLoadsItsScene) {
    // The dump has to come before the click on Next, which leaves the scene and the win panel with
    // it. Reaching the finish must also have put the stored checkpoint index at 0.
    LevelRun r = run(R"([{"teleport": "Course/Finish"}, {"run": 0.3},
                    {"expect": {"all": [{"active": "Canvas/WinPanel/Panel"},
                                        {"prefs": "currentCheckPointIndex", "equals": 0}]}},
                    {"dump": "ui"},
                    {"click": "Canvas/WinPanel/Panel/Window/NextButton"}, {"run": 1},
                    {"expect": {"scene": "MainMenu"}}])");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    // Stays false if there is no dump, no Character object or a different picture, so each of
    // these fails the test. The search covers the object's whole serialized text and does not
    // depend on which field names the image.
    bool portrait = false;
    for (const auto& l : r.outcome.journal)
        if (l["kind"] == "dump")
            for (const auto& o : l["snapshot"])
                if (o.value("path", "") == "Canvas/WinPanel/Panel/Window/Character")
                    portrait = o.dump().find("police_officer") != std::string::npos;
    EXPECT_TRUE(portrait) << "the portrait of the skin the player wears";
}

}  // namespace
}  // namespace parkour::test
