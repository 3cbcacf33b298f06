// Whole headless runs: boot, each step as a tester would use it, the exit
// codes scripts branch on, and the journal lines they read.

#include <cmath>

#include "app/journal_recorder.hpp"
#include "app/run_context.hpp"
#include "engine/core/frame_clock.hpp"
#include "engine/storage/prefs_store.hpp"
#include "run_fixture.hpp"

namespace app_test {
namespace {

using parkour::app::RunStatus;

// ---------------------------------------------------------------- boot and end

TEST_F(HeadlessRunTest, BootsTheFirstSceneOfTheBuildAndRunsFramesOfOneSixtieth) {
    // With no fps given a frame is 1/60 s, so one second is 60 frames. The scene's "loaded" line
    // carries frame 0 because it is loaded before the first frame.
    auto r = run(R"({"steps": [{"run": 1}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    const auto& j = r.outcome.journal;
    ASSERT_GE(j.size(), 3u);
    EXPECT_EQ(j.front()["kind"], "run");
    EXPECT_EQ(j.front()["event"], "start");
    auto loaded = linesOf(r.outcome, "scene", "loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["name"], "First");
    EXPECT_EQ(frameOf(loaded[0]), 0);

    const auto& end = j.back();
    EXPECT_EQ(end["kind"], "run");
    EXPECT_EQ(end["event"], "end");
    EXPECT_EQ(end["status"], "ok");
    EXPECT_EQ(end["exit"], 0);
    EXPECT_EQ(frameOf(end), 60);
    EXPECT_NEAR(num(end, "rt"), 1.0, 1e-9);
    // A message belongs to runs that went wrong; a good run's end line leaves the key out.
    EXPECT_FALSE(end.contains("message"));
}

// Rebuilds the file from the lines kept in memory. Comparing the whole text catches a missing or
// extra line as well as a different spelling of a number or order of keys.
TEST_F(HeadlessRunTest, JournalFileHoldsExactlyTheLinesOneObjectPerLine) {
    auto r = run(R"({"steps": [{"run": 0.1}, {"dump": "ui"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    std::string expected;
    for (const auto& l : r.outcome.journal) expected += l.dump() + "\n";
    EXPECT_EQ(r.journalText, expected);
    // The stamp comes first in every line, in this order.
    auto first = engine::ojson::parse(r.journalText.substr(0, r.journalText.find('\n')));
    // This depends on ojson keeping the keys in the order of the file. Sorted keys would put
    // "kind" before "rt" and "t".
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    // Guards the begin() + 4 below, which needs at least four keys.
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(keys.begin(), keys.begin() + 4)),
              (std::vector<std::string>{"frame", "t", "rt", "kind"}));
}

// The same second gives 30 frames from the scenario's fps and 50 once the option is set. The
// lambda changes the run's options before it starts.
TEST_F(HeadlessRunTest, FpsSetsTheFrameLength) {
    auto r = run(R"({"fps": 30, "steps": [{"run": 1}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    EXPECT_EQ(frameOf(r.outcome.journal.back()), 30);
    auto over = run(R"({"fps": 30, "steps": [{"run": 1}]})", [](auto& o) { o.fps = 50; });
    EXPECT_EQ(frameOf(over.outcome.journal.back()), 50) << "--fps wins over the scenario's";
}

TEST_F(HeadlessRunTest, NoDisplayRunSaysSoAndPlaysWithoutAWindow) {
    // The tests run with SDL's offscreen driver: no window can open.
    auto r = run(R"({"steps": [{"run": 0.1}]})", [](auto& o) { o.headless = false; });
    EXPECT_EQ(r.outcome.exitCode, 0) << r.err;
    EXPECT_TRUE(logged(r.outcome, "Cannot open a window (no display"));
}

// A player who starts the game without a scenario plays the game, not the
// headless demo: no steps, and the start line names no scenario.
TEST_F(HeadlessRunTest, AWindowRunWithoutAScenarioJustPlays) {
    // The demo is present and has steps, so if the window run picked it up, "step" lines would
    // show in its journal.
    writeFile(root() / "scenarios" / "demo.json", R"({"steps": [{"run": 0.5}, {"click": "Canvas/Play"}]})");
    auto r = run("{}", [](auto& o) {
        o.headless = false;
        o.scenario.reset();
    });
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    EXPECT_TRUE(r.outcome.journal.front()["scenario"].is_null());
    for (const auto& l : r.outcome.journal) EXPECT_NE(l["kind"], "step") << l.dump();
    // The same call left headless does take the demo, which shows that the window setting makes
    // the difference and not a missing file.
    auto headless = run("{}", [](auto& o) { o.scenario.reset(); });
    ASSERT_EQ(headless.outcome.exitCode, 0) << headless.err;
    EXPECT_NE(headless.outcome.journal.front()["scenario"].get<std::string>().find("demo.json"), std::string::npos);
}

// ---------------------------------------------------------------- run_until

TEST_F(HeadlessRunTest, RunUntilTimeoutIsExitThreeAfterExactlyTheTimeout) {
    // Steps are numbered from 0, so the failing wait is step 1. The end frame is 6 for the 0.1 s
    // run plus 30 for the 0.5 s timeout: the wait gives up neither early nor late.
    auto r = run(R"({"steps": [{"run": 0.1}, {"run_until": {"scene": "Second"}, "timeout": 0.5}]})");
    EXPECT_EQ(r.outcome.exitCode, 3);
    EXPECT_EQ(r.outcome.status, RunStatus::Timeout);
    const std::string& m = r.outcome.message;
    EXPECT_NE(m.find("step 1 (\"run_until\")"), std::string::npos) << m;
    EXPECT_NE(m.find("{\"scene\":\"Second\"}"), std::string::npos) << m;
    EXPECT_NE(m.find("0.5 s"), std::string::npos) << m;
    EXPECT_NE(m.find("\"First\""), std::string::npos) << "the message says what the scene is instead: " << m;
    // The same message goes to the outcome, stderr and the journal's end line, so a script may
    // read any of the three.
    EXPECT_NE(r.err.find(m), std::string::npos);
    const auto& end = r.outcome.journal.back();
    EXPECT_EQ(end["status"], "timeout");
    EXPECT_EQ(end["exit"], 3);
    EXPECT_EQ(end["message"], m);
    EXPECT_EQ(frameOf(end), 6 + 30);
}

TEST_F(HeadlessRunTest, RunUntilChecksBeforeTheFirstFrame) {
    // The click shows the panel at once, so the wait holds without a frame.
    auto r = run(R"({"steps": [{"click": "Canvas/Play"}, {"run_until": {"active": "Canvas/Panel"}, "timeout": 1},
                               {"run_until": {"inactive": "Canvas/Nothing"}, "timeout": 1}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    // Neither wait needed a frame. A wait that ran one before looking would end at 1 or more.
    EXPECT_EQ(frameOf(r.outcome.journal.back()), 0);
}

// The condition has to be checked after every frame: the run must end on the frame that logged the
// line, not on a later one.
TEST_F(HeadlessRunTest, RunUntilLogStopsOnTheFrameTheLineIsLogged) {
    auto r = run(R"({"steps": [{"run_until": {"log": "half a second"}, "timeout": 2}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    // Stays -1 when the line never comes, which the assertion below turns into a clear failure.
    long long said = -1;
    for (const auto& l : r.outcome.journal)
        if (l["kind"] == "log" && l["text"] == "probe: half a second in") said = frameOf(l);
    ASSERT_GT(said, 0);
    EXPECT_EQ(frameOf(r.outcome.journal.back()), said);
    // One frame of slack, because added-up frame times can reach 0.5 s a frame before or after
    // frame 30.
    EXPECT_NEAR(static_cast<double>(said), 30, 1) << "the probe speaks at 0.5 s of game time";
}

// A log or journal condition looks at the lines since the previous run_until or expect, or since
// the start if there was none. Lines of other steps in between, such as call, run and dump, stay
// in view.
TEST_F(HeadlessRunTest, LogAndJournalConditionsSeeWhatCameSinceThePreviousWaitOrCheck) {
    struct Case {
        const char* name;
        const char* steps;
        int exit;
    };
    // In log_during_run the probe speaks halfway through the run step, so the wait finds its line
    // already there. In after_a_wait the wait for "First" holds at once but closes that stretch,
    // so the same line is no longer seen and the 0.1 s runs out. The last case shows that "not"
    // looks at the same lines: the dump is in view, so the check fails.
    const Case cases[] = {
        // What the step before caused counts...
        {"log_of_a_call", R"([{"call": {"component": "Probe", "method": "Warn", "args": ["w1"]}},
                              {"run_until": {"log": "w1"}, "timeout": 0.1}])", 0},
        {"log_during_run", R"([{"run": 1}, {"run_until": {"log": "half a second"}, "timeout": 0.1}])", 0},
        {"dump_before", R"([{"dump": "ui"}, {"run_until": {"journal": "dump"}, "timeout": 0.1}])", 0},
        {"boot_lines", R"([{"expect": {"journal": "scene"}}])", 0},
        // ... but not what came before the previous wait or check.
        {"after_a_wait", R"([{"run": 1}, {"run_until": {"scene": "First"}, "timeout": 1},
                             {"run_until": {"log": "half a second"}, "timeout": 0.1}])", 3},
        {"after_a_check", R"([{"dump": "ui"}, {"expect": {"scene": "First"}},
                              {"expect": {"journal": "dump"}}])", 3},
        {"after_a_failed_check", R"([{"dump": "ui"}, {"expect": {"not": {"journal": "dump"}}}])", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(std::string(R"({"steps": )") + c.steps + "}");
        EXPECT_EQ(r.outcome.exitCode, c.exit) << r.outcome.message;
    }
}

// Waits listen before the log filter, so a scenario doesn't depend on what the game chooses to
// mute. The journal gets its lines after the filter.
TEST_F(HeadlessRunTest, RunUntilLogHearsLinesTheFilterDrops) {
    auto r = run(R"({"steps": [{"call": {"component": "Probe", "method": "Mute"}},
                               {"run_until": {"log": "half a second"}, "timeout": 2}]})");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.err;
    EXPECT_FALSE(logged(r.outcome, "half a second")) << "the line itself stays out of the journal";
}

// ---------------------------------------------------------------- acting on the game

TEST_F(HeadlessRunTest, ClickFiresTheButtonAndTypeFillsTheField) {
    // Both steps are judged by what the game did with them: the panel it opens and the label that
    // repeats the typed name, read from the ui dump.
    auto r = run(R"({"steps": [{"click": "Canvas/Play"}, {"type": {"object": "Canvas/Name", "text": "Officer K"}},
                               {"dump": "ui"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["what"], "ui");
    bool panel = false, echo = false;
    for (const auto& e : dumps[0]["snapshot"]) {
        if (e["path"] == "Canvas/Panel") panel = true;
        // Entries without text lack the key. It has to be looked for first, since reading a
        // missing key of a const object is not allowed.
        if (e["path"] == "Canvas/Echo" && e.contains("text") && e["text"] == "Officer K") echo = true;
    }
    EXPECT_TRUE(panel) << "the click showed the panel: " << dumps[0].dump();
    EXPECT_TRUE(echo) << "the typed name reached the label: " << dumps[0].dump();
}

TEST_F(HeadlessRunTest, CallWithoutObjectFindsTheFirstEnabledComponent) {
    // Without an "object" the step searches the scene for the component. The warning Probe logs
    // proves that the method ran and got its argument.
    auto r = run(R"({"steps": [{"call": {"component": "Probe", "method": "Warn", "args": ["careful"]}}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    bool warned = false;
    for (const auto& l : linesOf(r.outcome, "log"))
        if (l["level"] == "warning" && l["text"] == "careful") warned = true;
    EXPECT_TRUE(warned);
}

// One row of the test below: the step as JSON, the action name its journal line must carry, and a
// piece of the message that tells this failure from the others.
struct FailingStep {
    const char* name;
    const char* step;
    const char* kind;
    const char* mentions;
};

// These scenarios are well formed and fail only when the step is tried, so the code is 5 and not
// the 2 of a bad argument.
TEST_F(HeadlessRunTest, StepsThatCannotBeDoneEndTheRunWithExitFive) {
    const FailingStep cases[] = {
        {"click_missing", R"({"click": "Canvas/Nope"})", "click", "\"Canvas/Nope\""},
        {"click_refused", R"({"click": "Canvas/Locked"})", "click", "not interactable"},
        {"click_no_button", R"({"click": "Logic"})", "click", "has no Button"},
        {"click_hidden", R"({"click": "Canvas/Panel"})", "click", "has no Button"},
        {"type_missing", R"({"type": {"object": "Canvas/Nope", "text": "x"}})", "type", "\"Canvas/Nope\""},
        {"type_no_field", R"({"type": {"object": "Canvas/Play", "text": "x"}})", "type", "has no InputField"},
        {"call_wrong_object", R"({"call": {"object": "Canvas", "component": "Probe", "method": "Roll"}})", "call",
         "has no Probe"},
        {"ad", R"({"ad": "close"})", "ad", "no full-screen ad is showing"},
        {"dialog", R"({"dialog": "OK"})", "dialog", "\"OK\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A short run comes first, so the failing step has index 1. A message or journal line that
        // always said 0 would be caught.
        auto r = run(std::string(R"({"steps": [{"run": 0.05}, )") + c.step + "]}");
        EXPECT_EQ(r.outcome.exitCode, 5);
        EXPECT_EQ(r.outcome.status, RunStatus::StepFailed);
        const std::string& m = r.outcome.message;
        EXPECT_NE(m.find(std::string(": step 1 (\"") + c.kind + "\")"), std::string::npos) << m;
        EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
        EXPECT_EQ(r.outcome.journal.back()["status"], "step_failed");
        // The failed step's own line says what ran and why it failed.
        auto steps = linesOf(r.outcome, "step");
        // Two step lines: the run that worked and the step that failed. Only the second may have a
        // "reason", and it repeats the outcome's message word for word.
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[1]["index"], 1);
        EXPECT_EQ(steps[1]["action"], c.kind);
        EXPECT_EQ(steps[1]["reason"], m);
        EXPECT_FALSE(steps[0].contains("reason"));
    }
}

TEST_F(HeadlessRunTest, QuitEndsTheRunWithStatusQuit) {
    // The wait after quit could only time out with 3, so exit 0 shows that the remaining steps are
    // dropped.
    auto r = run(R"({"steps": [{"quit": true}, {"run_until": {"scene": "Never"}, "timeout": 1}]})");
    EXPECT_EQ(r.outcome.exitCode, 0);
    EXPECT_EQ(r.outcome.journal.back()["status"], "quit");
    // Here the game itself asks to quit during a call. The run must stop before the click, which
    // would give 5, and before any frame, so the end is at frame 0.
    auto now = run(R"({"steps": [{"call": {"component": "Probe", "method": "Quit"}}, {"click": "Canvas/Nope"}]})");
    EXPECT_EQ(now.outcome.exitCode, 0) << now.err;
    EXPECT_EQ(now.outcome.journal.back()["status"], "quit");
    EXPECT_EQ(frameOf(now.outcome.journal.back()), 0);

    // QuitSoon takes effect inside the run step: the end is near frame 6 instead of frame 60, and
    // the click is never tried.
    auto soon = run(R"({"steps": [{"call": {"component": "Probe", "method": "QuitSoon"}}, {"run": 1},
                                  {"click": "Canvas/Nope"}]})");
    EXPECT_EQ(soon.outcome.exitCode, 0) << soon.err;
    EXPECT_EQ(soon.outcome.journal.back()["status"], "quit");
    EXPECT_NEAR(static_cast<double>(frameOf(soon.outcome.journal.back())), 6, 1)
        << "the run ends on the frame the game asked in";
}

// ---------------------------------------------------------------- scenes

TEST_F(HeadlessRunTest, LoadSwitchesAtTheEndOfTheNextFrame) {
    // The load step includes the frame in which the switch happens: 6 frames for the run, then
    // "Second" loads at 7 and "First" at 8. The waits have timeout 0, so they can only look and
    // would fail if the switch were still to come. A scene can be given by name or by its index in
    // the build list.
    auto r = run(R"({"steps": [{"run": 0.1}, {"load": "Second"}, {"run_until": {"scene": "Second"}, "timeout": 0},
                               {"load": 0}, {"run_until": {"active": "Logic"}, "timeout": 0}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto loaded = linesOf(r.outcome, "scene", "loaded");
    // Three lines, because the scene loaded at boot is the first of them.
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[1]["name"], "Second");
    EXPECT_EQ(frameOf(loaded[1]), 7);
    EXPECT_EQ(loaded[2]["name"], "First");
    EXPECT_EQ(frameOf(loaded[2]), 8);
}

TEST_F(HeadlessRunTest, ASceneThatFailsToLoadIsExitFour) {
    // Replaces the fixture's build list before the first run. "Gone" is listed but its file was
    // never written, which is a different failure from a name the list doesn't have.
    writeFile(root() / "scenes" / "build.json",
              R"({"scenes": [{"name": "First", "file": "scenes/first.json"},
                             {"name": "Gone", "file": "scenes/gone.json"}]})");
    struct Case {
        const char* name;
        const char* scenario;
        const char* mentions;
        const char* step;
    };
    // All three give 4, not the 5 of a step that can't be done, and the message still names the
    // load step that asked.
    const Case cases[] = {
        {"missing_file", R"({"steps": [{"run": 0.1}, {"load": "Gone"}, {"run": 1}]})", "gone.json", "step 1 (\"load\")"},
        {"not_in_build", R"({"steps": [{"load": "Elsewhere"}]})", "Elsewhere", "step 0 (\"load\")"},
        {"index_out_of_range", R"({"steps": [{"load": 7}]})", "7", "step 0 (\"load\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(c.scenario);
        EXPECT_EQ(r.outcome.exitCode, 4);
        EXPECT_EQ(r.outcome.status, RunStatus::LoadFailed);
        EXPECT_NE(r.outcome.message.find(c.mentions), std::string::npos) << r.outcome.message;
        EXPECT_NE(r.outcome.message.find(c.step), std::string::npos) << r.outcome.message;
        // Journaled before the end: the error line, then the end line.
        const auto& j = r.outcome.journal;
        ASSERT_GE(j.size(), 2u);
        EXPECT_EQ(j[j.size() - 1]["status"], "load_failed");
        // The reason must also be in the journal as an error log line, so that someone reading
        // only the log lines finds it.
        bool errorLine = false;
        for (const auto& l : linesOf(r.outcome, "log"))
            if (l["level"] == "error" && l["text"].get<std::string>().find(c.mentions) != std::string::npos)
                errorLine = true;
        EXPECT_TRUE(errorLine);
    }
}

TEST_F(HeadlessRunTest, AMissingFirstSceneOrBuildListIsExitFour) {
    // The same exit code as a failed load step, but here the game can't start at all. First the
    // list names a file that is missing, then the list itself is gone.
    writeFile(root() / "scenes" / "build.json", R"({"scenes": [{"name": "First", "file": "scenes/missing.json"}]})");
    auto scene = run(R"({"steps": [{"run": 1}]})");
    EXPECT_EQ(scene.outcome.exitCode, 4);
    EXPECT_NE(scene.outcome.message.find("missing.json"), std::string::npos) << scene.outcome.message;

    std::filesystem::remove(root() / "scenes" / "build.json");
    auto list = run(R"({"steps": [{"run": 1}]})");
    EXPECT_EQ(list.outcome.exitCode, 4);
    EXPECT_NE(list.outcome.message.find("build.json"), std::string::npos) << list.outcome.message;
}

// ---------------------------------------------------------------- prefs and background

TEST_F(HeadlessRunTest, ARefusedPrefsStoreIsExitFourAndLeftUntouched) {
    // Each case: the files put in the data folder, by name.
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
        {{"prefs.sqlite3", "this is not a database, but the player's file all the same\n"}},
        {{"prefs.sqlite3", ""}, {"prefs.sqlite3-wal", "the last saves, not yet folded into the store"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Each run has its own numbered data folder, starting at 1, so case 0 fills folder 1. The
        // files have to be there before run() is called.
        const auto data = dataDir(static_cast<int>(i) + 1);  // the folder of the next run
        for (const auto& [name, bytes] : cases[i]) writeFile(data / name, bytes);
        auto r = run(R"({"steps": [{"run": 1}]})");
        EXPECT_EQ(r.outcome.exitCode, 4);
        // Every file put there must be named in the message and keep its bytes.
        for (const auto& [name, bytes] : cases[i]) {
            EXPECT_NE(r.outcome.message.find(name), std::string::npos) << r.outcome.message;
            EXPECT_EQ(readFile(data / name), bytes);
        }
        // Counts the entries of the folder: one in the first case, two in the second. A file that
        // SQLite or a backup left behind would raise the number.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}),
                  static_cast<std::ptrdiff_t>(cases[i].size()))
            << "files were added beside the store";
        EXPECT_TRUE(linesOf(r.outcome, "scene").empty()) << "no scene loads over unreadable prefs";
    }
}

TEST_F(HeadlessRunTest, BackgroundPausesSavesAndAdvancesRealTimeWithoutFrames) {
    // The run reaches frame 6 and Roll changes a pref that nothing has saved yet. Then come five
    // seconds away and six more frames.
    auto r = run(R"({"steps": [{"run": 0.1}, {"call": {"component": "Probe", "method": "Roll"}},
                               {"background": 5}, {"run": 0.1}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    const auto& j = r.outcome.journal;
    // Finds the first journal line of a kind with a given value. It returns j.size() when there is
    // none, so a missing line fails the comparisons below and must not be used as an index before
    // they have passed.
    auto at = [&](const std::string& kind, const std::string& key, const std::string& value) -> std::size_t {
        for (std::size_t i = 0; i < j.size(); ++i)
            if (j[i]["kind"] == kind && j[i].contains(key) && j[i][key] == value) return i;
        return j.size();
    };
    const std::size_t pause = at("run", "event", "pause"), resume = at("run", "event", "resume");
    // The texts carry the clocks as the component sees them: still frame 6 both times, with real
    // time at 0.1 s on leaving and 5.1 s on return.
    const std::size_t pausedLog = at("log", "text", "probe: paused frame 6 rt 0.100000");
    const std::size_t resumedLog = at("log", "text", "probe: resumed frame 6 rt 5.100000");
    // Looks for a save only between pause and resume. If there is none, save keeps j.size() and
    // the comparison with resume fails, so the save at the end of the run can't stand in for it.
    std::size_t save = j.size();
    for (std::size_t i = pause; i < resume && i < j.size(); ++i)
        if (j[i]["kind"] == "prefs" && j[i]["op"] == "save") save = i;
    // These two stop the test, because j[pause] and j[resume] are read further down.
    ASSERT_LT(pause, j.size());
    ASSERT_LT(resume, j.size());
    EXPECT_LT(pause, pausedLog);
    EXPECT_LT(pausedLog, resume) << "components hear the pause";
    EXPECT_LT(save, resume) << "the pause saves the prefs";
    EXPECT_LT(resume, j.size());
    EXPECT_LT(resumedLog, j.size()) << "components hear the return";

    EXPECT_EQ(frameOf(j[pause]), 6);
    EXPECT_EQ(frameOf(j[resume]), 6) << "no frames in the background";
    EXPECT_NEAR(num(j[resume], "rt") - num(j[pause], "rt"), 5.0, 1e-9);
    EXPECT_NEAR(num(j[resume], "t"), num(j[pause], "t"), 1e-12) << "game time stands still";
    EXPECT_EQ(j[resume]["away"], 5);

    const auto& end = j.back();
    // 6 + 6 frames. Real time is 0.1 + 5 + 0.1 = 5.2 s and game time 0.2 s, so the time away
    // counts in one clock only.
    EXPECT_EQ(frameOf(end), 12);
    EXPECT_NEAR(num(end, "rt"), 5.2, 1e-9);
    EXPECT_NEAR(num(end, "t"), 0.2, 1e-9);

    // The roll was saved: the next start of the game sees it.
    auto store = engine::PrefsStore::open(dataDir(1));
    ASSERT_TRUE(store.ok()) << store.error().message;
    EXPECT_TRUE(store.value()->hasKey("roll"));
}

TEST_F(HeadlessRunTest, TheEndOfARunSavesThePrefs) {
    // No step saves here, so the value found on disk afterwards comes from the save at the end of
    // the run.
    auto r = run(R"({"steps": [{"call": {"component": "Probe", "method": "Roll"}}, {"dump": "prefs"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_TRUE(dumps[0]["snapshot"].contains("roll")) << dumps[0].dump();
    auto store = engine::PrefsStore::open(dataDir(1));
    ASSERT_TRUE(store.ok()) << store.error().message;
    // The roll is random, so the stored number is compared with the one in the dump. -1 is what a
    // missing key gives.
    EXPECT_EQ(store.value()->getInt("roll", -1), dumps[0]["snapshot"]["roll"].get<int>());
}

// ---------------------------------------------------------------- journal options and summary

TEST_F(HeadlessRunTest, FilteredLogLinesAreJournaledOnlyWhenAskedFor) {
    // Run twice with the same muted line: by default it stays out of the journal, and with
    // journalAllLogs it is written and marked "filtered": true, so a reader can still tell it
    // apart.
    const std::string scenario = R"({"steps": [{"call": {"component": "Probe", "method": "Mute"}}, {"run": 0.1}]})";
    auto plain = run(scenario);
    EXPECT_FALSE(logged(plain.outcome, "muted"));
    auto all = run(scenario, [](auto& o) { o.journalAllLogs = true; });
    bool marked = false;
    for (const auto& l : linesOf(all.outcome, "log"))
        if (l["text"] == "probe: a muted line") marked = l.contains("filtered") && l["filtered"] == true;
    EXPECT_TRUE(marked);
}

TEST_F(HeadlessRunTest, WithoutAJournalFileTheRunStillWatchesItsLines) {
    // With no file asked for, the lines are still recorded in memory: the journal condition needs
    // them to end its wait, and the outcome returns them.
    auto r = run(R"({"steps": [{"run_until": {"journal": "log"}, "timeout": 1}, {"load": "Second"}]})",
                 [](auto& o) { o.journal.reset(); });
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    EXPECT_TRUE(logged(r.outcome, "half a second in"));
    EXPECT_EQ(linesOf(r.outcome, "scene", "loaded").size(), 2u);
}

TEST_F(HeadlessRunTest, SummaryNamesScenesCountsStatusAndFinalScene) {
    auto r = run(R"({"steps": [{"run": 0.1}, {"call": {"component": "Probe", "method": "Warn", "args": ["odd"]}},
                               {"call": {"component": "Probe", "method": "Roll"}}, {"load": "Second"}]})",
                 [](auto& o) { o.summary = true; });
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    // The searches stop after "frame 0" and "frame 7", so whatever follows on the line may change
    // freely. Frame 7 is the six frames of the run plus the one that switches the scene.
    for (const char* s : {"First (frame 0", "Second (frame 7", "warnings: 1, errors: 0", "odd",
                          "roll = ", "final scene: Second", "status: ok, exit 0"})
        EXPECT_NE(r.out.find(s), std::string::npos) << "no \"" << s << "\" in:\n" << r.out;
    auto quiet = run(R"({"steps": []})");
    EXPECT_TRUE(quiet.out.empty()) << "no summary unless asked";
}

// ---------------------------------------------------------------- machine independence

TEST_F(HeadlessRunTest, TheSameScenarioGivesTheSameJournalBytes) {
    // Touches what could differ between two runs: random rolls, a background stay, waits, the
    // three kinds of dump and a scene change.
    const std::string scenario = R"({"seed": 42, "steps": [
        {"run": 0.3}, {"call": {"component": "Probe", "method": "Roll"}}, {"click": "Canvas/Play"},
        {"background": 3.5}, {"run_until": {"log": "half a second"}, "timeout": 2},
        {"call": {"component": "Probe", "method": "Roll"}}, {"dump": "ui"}, {"dump": "scene"}, {"dump": "prefs"},
        {"load": "Second"}, {"run": 0.25}]})";
    // Makes both runs use the same paths. The start line names the scenario file, so a path that
    // differed would make the journals differ for no real reason.
    samePaths_ = true;
    auto a = run(scenario);
    auto b = run(scenario);
    ASSERT_EQ(a.outcome.exitCode, 0) << a.err;
    // Two empty journals would be equal too, so this comes before the comparison.
    ASSERT_FALSE(a.journalText.empty());
    EXPECT_EQ(a.journalText, b.journalText);

    // Works on a copy, so scenario keeps its 42. The seed is the first "42" in the text, the only
    // one that is replaced.
    auto other = run(std::string(scenario).replace(scenario.find("42"), 2, "43"));
    EXPECT_NE(a.journalText, other.journalText) << "the seed reaches the game's random numbers";
    // The scenario says 43 and the option 42, and the journal must equal that of the first run
    // byte for byte.
    auto flag = run(std::string(scenario).replace(scenario.find("42"), 2, "43"), [](auto& o) { o.seed = 42; });
    EXPECT_EQ(a.journalText, flag.journalText) << "--seed wins over the scenario's";
}

TEST_F(HeadlessRunTest, ClockStartsAtTheFixedInstantOrTheScenariosStartTime) {
    // 1767258000 is 2026-01-01 09:00:00 UTC, the start when a scenario gives none. The machine's
    // own clock must not come in.
    auto fixed = run(R"({"steps": [{"call": {"component": "Probe", "method": "Roll"}}]})");
    EXPECT_TRUE(logged(fixed.outcome, "at unix 1767258000")) << "2026-01-01 09:00:00";
    // 08:00:00 on 2026-03-01 is 1772352000 in UTC, and the 90 s in the background make it
    // 1772352090: the time away moves the calendar clock as well.
    auto later = run(R"({"start_time": "2026-03-01T08:00:00", "steps": [{"background": 90},
                          {"call": {"component": "Probe", "method": "Roll"}}]})");
    EXPECT_TRUE(logged(later.outcome, "at unix 1772352090"));
}

// Each layer overrides the one before: the built-in desktop profile, the --device file, the
// scenario's "device", then a set step while the game runs. Roll logs the model it sees at that
// moment.
TEST_F(HeadlessRunTest, DeviceProfileLayersFileThenScenarioThenSetSteps) {
    writeFile(tmp_ / "phone.json", R"({"model": "Test Phone", "memory_mb": 1024})");
    auto base = run(R"({"steps": [{"call": {"component": "Probe", "method": "Roll"}}]})");
    EXPECT_TRUE(logged(base.outcome, "on Desktop PC")) << "headless runs use the fixed desktop profile";
    auto file = run(R"({"steps": [{"call": {"component": "Probe", "method": "Roll"}}]})",
                    [&](auto& o) { o.device = tmp_ / "phone.json"; });
    EXPECT_TRUE(logged(file.outcome, "on Test Phone"));
    // Two rolls in one run, before and after the set step, show that the profile can change under
    // a running game.
    auto scenario = run(R"({"device": {"model": "Scenario Phone"}, "steps": [
                           {"call": {"component": "Probe", "method": "Roll"}},
                           {"set": {"device": {"model": "Swapped Phone"}, "network": "offline"}},
                           {"call": {"component": "Probe", "method": "Roll"}}]})",
                        [&](auto& o) { o.device = tmp_ / "phone.json"; });
    EXPECT_TRUE(logged(scenario.outcome, "on Scenario Phone"));
    EXPECT_TRUE(logged(scenario.outcome, "on Swapped Phone"));

    // A wrong type, a number beyond the range of a double and JSON that breaks off: three ways for
    // the file to be unusable, each of which must end in exit 2 with the file named.
    for (const char* text : {R"({"model": 5})", R"({"battery": 1e400})", "{\"model\": "}) {
        SCOPED_TRACE(text);
        writeFile(tmp_ / "broken.json", text);
        auto broken = run(R"({"steps": []})", [&](auto& o) { o.device = tmp_ / "broken.json"; });
        EXPECT_EQ(broken.outcome.exitCode, 2);
        EXPECT_NE(broken.outcome.message.find("broken.json"), std::string::npos) << broken.outcome.message;
    }
}

TEST_F(HeadlessRunTest, AnUnwritableJournalIsABadArgument) {
    // The parent folders don't exist, so the file can't be created. The run must say so instead of
    // going on without the journal that was asked for.
    auto r = run(R"({"steps": []})", [&](auto& o) { o.journal = tmp_ / "no" / "such" / "dir" / "j.jsonl"; });
    EXPECT_EQ(r.outcome.exitCode, 2);
    EXPECT_NE(r.err.find("j.jsonl"), std::string::npos) << r.err;
}

TEST_F(HeadlessRunTest, LongRunsAndBackgroundsStayOnWholeFrames) {
    // Adding 1/60 s over and over would drift in 120,000 steps. The exact comparisons below catch
    // that, and also any rounding caused by the large jump in between.
    auto r = run(R"({"steps": [{"run": 2000}, {"background": 31536000}, {"run": 1}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    const auto& end = r.outcome.journal.back();
    EXPECT_EQ(frameOf(end), 120'060) << "2000 s at 60 fps is 120,000 frames; a second after the year is 60 more";
    // 2000 + 31,536,000 (365 days) + 1. Game time leaves out the days away, hence 2001.
    EXPECT_EQ(num(end, "rt"), 31'538'001.0);
    EXPECT_EQ(num(end, "t"), 2001.0);
}

TEST_F(HeadlessRunTest, TheStartLineShowsTheClocksStart) {
    struct Case {
        const char* scenario;
        const char* startTime;
        const char* localTime;
    };
    // The default start is in UTC and written with Z. The second case keeps its own offset in
    // start_time, while local_time gives the same wall clock without it, on a leap day.
    for (const Case& c : {Case{R"({"steps": []})", "2026-01-01T09:00:00Z", "2026-01-01T09:00:00"},
                          Case{R"({"start_time": "2024-02-29T23:30:00+05:30", "steps": []})",
                               "2024-02-29T23:30:00+05:30", "2024-02-29T23:30:00"}}) {
        auto r = run(c.scenario);
        ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
        const auto& start = r.outcome.journal.front();
        EXPECT_EQ(start["event"], "start");
        EXPECT_EQ(start["start_time"], c.startTime);
        EXPECT_EQ(start["local_time"], c.localTime);
    }
    // An unknown step is refused with exit 2, but by then the journal has been opened and has its
    // start line.
    auto bad = run(R"({"steps": [{"nope": 1}]})");
    EXPECT_EQ(bad.outcome.exitCode, 2);
    ASSERT_FALSE(bad.outcome.journal.empty());
    EXPECT_EQ(bad.outcome.journal.front()["event"], "start") << "a refused scenario still starts the journal";
}

}  // namespace
}  // namespace app_test

namespace parkour::app {
namespace {

// The player's return from the background (F8 in the window) waits nothing
// more: the first second after it has a second's worth of frames.
TEST(RealClockRun, TheFirstSecondAfterAReturnHasItsFrames) {
    double now = 100;
    // Time and sleep are both faked through now: sleeping just moves it forward, so the test takes
    // no real time and gives the same result on any machine. The lambdas hold a reference to now,
    // which is declared first and so outlives the clock.
    auto clock = std::make_unique<engine::RealClock>(60, [&] { return now; }, [&](double s) { now += s; });
    JournalRecorder recorder;
    engine::World world;
    world.makeCurrent();
    world.logger().setStderr(false);
    // ctx takes over the clock, which is why the checks below read time through world. Being
    // declared last, it is destroyed before the world and recorder it works with.
    RunContext ctx(world, recorder, std::move(clock), 60);
    // Some ordinary frames first, so the pause falls into a clock that is already running.
    for (int i = 0; i < 10; ++i) ASSERT_FALSE(ctx.frame());
    ctx.enterBackground();
    now += 3;  // the player was away for three seconds, then pressed F8
    const double back = now;
    ctx.returnFromBackground(3);
    // Taken after the return, so the three seconds away are not part of the second measured below.
    const double realBack = world.time().realtimeSinceStartup();
    int frames = 0;
    // The small margin absorbs rounding: sixty steps of 1/60 s may add up to slightly less than 1
    // and would otherwise cost an extra frame.
    while (now - back < 1.0 - 1e-9) {
        ASSERT_FALSE(ctx.frame());
        ++frames;
    }
    // A clock still waiting out the time away would give far fewer than 60 frames, and one
    // catching up on the lost three seconds would rush through up to 180 more.
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_NEAR(world.time().realtimeSinceStartup() - realBack, 1.0, 0.05) << "real time ran on with the frames";
}

}  // namespace
}  // namespace parkour::app
