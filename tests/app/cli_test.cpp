// The real program, end to end: the exit codes QA scripts branch on, from
// the command line through to the journal file.

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/storage/prefs_store.hpp"
#include "temp_dir.hpp"

// Starts the built binary as a child process and checks what a script would see: the exit code,
// stdout, stderr and the files left behind. The Program fixture lays out a tiny game in a
// temporary folder, and run() sends a command line through the shell, then loads the two output
// streams into out_ and err_, which the next run replaces. So checks on the output have to follow
// the run they belong to. The SIGTERM test spawns the process itself, since it needs the pid while
// the program is still running, and passes on the environment declared here.
extern char** environ;

namespace app_test {
namespace {

// gtest builds a new fixture for each test, so tests share no files. The names tests put under
// tmp_ ("j.jsonl", "d1") only have to be distinct within one test.
class Program : public ::testing::Test {
protected:
    // The build list holds a single scene, "Menu", so a wait for another scene name can't succeed.
    // demo.json is what a headless run without --scenario falls back on, and its 0.5 s is the
    // length the demo test counts in frames.
    void SetUp() override {
        writeFile(tmp_ / "game" / "scenes" / "build.json",
                  R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})");
        writeFile(tmp_ / "game" / "scenes" / "menu.json",
                  R"({"name": "Menu", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
        writeFile(tmp_ / "game" / "scenarios" / "demo.json", R"({"steps": [{"run": 0.5}]})");
    }

    // Runs the program with PARKOUR_DATA at the test's game; returns its exit
    // code, with stdout and stderr kept in out_ and err_.
    int run(const std::string& args) {
        // The shell splits args into words, so a path inside them needs the quotes path() adds.
        // The redirections truncate both files on each call, so no output from an earlier run is
        // left over.
        const std::string cmd = "PARKOUR_DATA='" + (tmp_ / "game").string() + "' '" PARKOUR_BINARY "' " + args + " >'" +
                                (tmp_ / "out.txt").string() + "' 2>'" + (tmp_ / "err.txt").string() + "'";
        // system() returns only when the program has ended, so the output files are complete when
        // they are read.
        int status = std::system(cmd.c_str());
        out_ = readFile(tmp_ / "out.txt");
        err_ = readFile(tmp_ / "err.txt");
        // WEXITSTATUS means something only after a normal exit. A shell that was itself killed
        // gives -1, which equals none of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Adds the single quotes for the shell. Code that opens the file directly must use tmp_ / name
    // instead, or the quotes become part of the name.
    std::string path(const std::string& name) const { return "'" + (tmp_ / name).string() + "'"; }

    TempDir tmp_;
    std::string out_, err_;
};

// Streaming err_ into an assertion works because gtest evaluates the comparison first: by the time
// the message is built, run() has filled err_ with this run's output.
TEST_F(Program, BadArgumentsAreExitTwo) {
    EXPECT_EQ(run("--headless --bogus"), 2) << err_;
    // A seed may be neither negative nor a number with trailing letters: "12abc" must not pass as
    // 12.
    EXPECT_EQ(run("--headless --seed -1"), 2) << err_;
    EXPECT_EQ(run("--headless --seed 12abc"), 2) << err_;
    EXPECT_EQ(run("--headless --fps 0"), 2) << err_;
    EXPECT_EQ(run("--headless --fps sixty"), 2) << err_;
    EXPECT_EQ(run("--headless --scenario " + path("missing.json")), 2) << err_;
    EXPECT_NE(err_.find("missing.json"), std::string::npos) << err_;
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(out_.find("--journal-all-logs"), std::string::npos) << out_;
}

// Covers 0, 3 and 4 with a data folder for each run (d1, d2, d3), so the prefs of one run can't
// affect the next.
TEST_F(Program, ExitCodesFollowHowTheRunEnded) {
    writeFile(tmp_ / "ok.json", R"({"steps": [{"run": 0.2}, {"dump": "scene"}]})");
    EXPECT_EQ(run("--headless --scenario " + path("ok.json") + " --data-dir " + path("d1") + " --journal " +
                  path("j.jsonl") + " --summary"),
              0)
        << err_;
    const std::string journal = readFile(tmp_ / "j.jsonl");
    EXPECT_NE(journal.find("\"event\":\"start\""), std::string::npos);
    // The closing brace right after "exit":0 shows that a good run's end line has nothing after
    // the code, and the newline that the line was finished.
    EXPECT_NE(journal.rfind("\"status\":\"ok\",\"exit\":0}\n"), std::string::npos) << journal;
    EXPECT_NE(out_.find("final scene: Menu"), std::string::npos) << out_;

    // "Level1" is not in the build list, so the wait uses up its 0.5 s and the run ends with 3.
    // The message has to name the scene that was waited for.
    writeFile(tmp_ / "wait.json", R"({"steps": [{"run_until": {"scene": "Level1"}, "timeout": 0.5}]})");
    EXPECT_EQ(run("--headless --scenario " + path("wait.json") + " --data-dir " + path("d2")), 3) << err_;
    EXPECT_NE(err_.find("Level1"), std::string::npos) << err_;

    // Plain text where the SQLite store belongs: the run must stop with 4 and name the file.
    writeFile(tmp_ / "d3" / "prefs.sqlite3", "not a database");
    EXPECT_EQ(run("--headless --scenario " + path("ok.json") + " --data-dir " + path("d3")), 4) << err_;
    EXPECT_NE(err_.find("prefs.sqlite3"), std::string::npos) << err_;
}

// Each row is a command line that must be refused with 2 and a piece of the message it must give.
// Files such as j.jsonl need not exist, because the expected complaint is about the combination of
// options.
TEST_F(Program, ArgumentMessagesSayWhatIsWrong) {
    struct Bad {
        const char* args;
        const char* says;
    };
    // The texts are matched as substrings, so a row can give only the part that matters. With two
    // offending options, as in "--seed 4 --summary", the expected message names the first.
    const Bad cases[] = {
        {"--headless --fps 2.5", "--fps: \"2.5\" is not a whole number from 1 to 1000"},
        {"--headless --fps 60fps", "not a whole number"},
        {"--headless --device /nonexistent/phone.json", "--device"},
        {"--headless --scenarios", "--scenarios"},
        {"--headless --scenarios . ", "--scenarios and --report go together"},
        {"--json", "--json goes with --list-types"},
        // Modes that do one thing and exit refuse what they would ignore.
        {"--list-types --check-ad-journal j.jsonl", "--list-types lists the types and exits: not with --check-ad-journal"},
        {"--list-types --scenarios . --report r.xml", "not with --scenarios"},
        {"--list-types --json --report r.xml", "not with --report"},
        {"--list-types --headless --scenario s.json", "not with --headless"},
        {"--check-ad-journal j.jsonl --data-dir d", "give it no run options (not --data-dir)"},
        {"--check-ad-journal j.jsonl --fps 30", "(not --fps)"},
        {"--check-ad-journal j.jsonl --seed 4 --summary", "(not --seed)"},
        {"--check-ad-journal j.jsonl --remote-config rc.json", "(not --remote-config)"},
        {"--check-ad-journal j.jsonl --report r.xml", "(not --report)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 2);
        EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
    }
    // Help is a normal result: exit 0, with the text on stdout. The spaces around 5 and 6 make the
    // search match an entry of the exit code list and not a digit inside a longer number.
    EXPECT_EQ(run("--help"), 0);
    for (const char* s : {"Exit codes", "  5 ", "  6 ", "128+N", "--list-types", "--scenarios"})
        EXPECT_NE(out_.find(s), std::string::npos) << "no \"" << s << "\" in --help";
}

// Opening the journal for writing would empty the scenario if both are the same file, so the
// refusal must come first. The text is compared afterwards to prove that.
TEST_F(Program, AJournalNamingTheScenarioIsRefusedAndTheScenarioKept) {
    const std::string text = R"({"steps": [{"run": 0.1}]})";
    writeFile(tmp_ / "s.json", text);
    EXPECT_EQ(run("--headless --scenario " + path("s.json") + " --journal " + path("s.json")), 2);
    EXPECT_NE(err_.find("is the scenario file"), std::string::npos) << err_;
    EXPECT_EQ(readFile(tmp_ / "s.json"), text);
}

TEST_F(Program, ListTypesShowsFieldsAndMethodsAsTextAndJson) {
    ASSERT_EQ(run("--list-types"), 0) << err_;
    // The added newline lets "\nButton\n" match even when Button is the very first line. The
    // newlines on both sides keep it from matching a longer name.
    out_ = "\n" + out_;
    for (const char* s : {"\nButton\n", "    field interactable: bool = true\n", "    method ", "SaveData (static"})
        EXPECT_NE(out_.find(s), std::string::npos) << "no \"" << s << "\" in:\n" << out_.substr(0, 2000);
    ASSERT_EQ(run("--list-types --json"), 0) << err_;
    auto listing = nlohmann::json::parse(out_);
    // Points into listing, so listing must stay alive and its array unchanged while text is used.
    const nlohmann::json* text = nullptr;
    for (const auto& t : listing["types"])
        if (t["name"] == "Text") text = &t;
    ASSERT_NE(text, nullptr);
    bool found = false;
    // Name and type must match on the same field; a "text" field of another type doesn't count.
    for (const auto& f : (*text)["fields"]) found = found || (f["name"] == "text" && f["type"] == "string");
    EXPECT_TRUE(found) << text->dump();
    // Indexing a non-const object with a missing key adds a null, and null counts as empty, so a
    // listing without "static" fails here.
    EXPECT_FALSE(listing["static"].empty());
}

// Three bad targets: a folder that doesn't exist, a plain file where the folder should be, and a
// folder in place of the report itself. Empty stdout shows the refusal came before the batch.
TEST_F(Program, AReportThatHasNowhereToGoIsRefusedBeforeAnythingRuns) {
    writeFile(tmp_ / "qa" / "a.json", R"({"steps": [{"run": 0.5}]})");
    writeFile(tmp_ / "not_a_folder", "x");
    struct Case {
        std::string args;
        const char* says;
    };
    for (const Case& c : {
             Case{"--scenarios " + path("qa") + " --report " + path("missing/r.xml"), "its folder"},
             Case{"--scenarios " + path("qa") + " --report " + path("not_a_folder/r.xml"), "is not a folder"},
             Case{"--scenarios " + path("qa") + " --report " + path("qa"), "is a folder"},
         }) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run("--headless " + c.args), 2) << out_;
        EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
        EXPECT_EQ(out_, "") << "nothing may run";
    }
}

TEST_F(Program, ScenariosRunInFreshFoldersIntoAJUnitReport) {
    // a_saves stores Coins = 1, and c_fresh passes only if Coins is not 1 in its own run, so a
    // data folder shared between them would show up as a second failure.
    writeFile(tmp_ / "qa" / "a_saves.json", R"({"prefs": {"Coins": 1}, "steps": [{"expect": {"prefs": "Coins", "equals": 1}}]})");
    writeFile(tmp_ / "qa" / "b_fails.json", R"({"steps": [{"run": 0.5}, {"expect": {"scene": "<Menu & \"x\">"}}]})");
    writeFile(tmp_ / "qa" / "c_fresh.json", R"({"steps": [{"expect": {"not": {"prefs": "Coins", "equals": 1}}}]})");
    // Not a .json file, so it must not be counted: the report says three tests.
    writeFile(tmp_ / "qa" / "notes.txt", "not a scenario");
    // One failed scenario makes the whole batch exit 3, yet c_fresh still has its entry in the
    // report.
    EXPECT_EQ(run("--headless --scenarios " + path("qa") + " --report " + path("report.xml")), 3) << err_;
    const std::string x = readFile(tmp_ / "report.xml");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"3\" failures=\"1\" errors=\"0\"", 0), 0u) << x;
    EXPECT_NE(x.find("name=\"a_saves\""), std::string::npos) << x;
    EXPECT_NE(x.find("name=\"c_fresh\""), std::string::npos) << x;
    EXPECT_NE(x.find("<failure type=\"expect_failed\" message=\""), std::string::npos) << x;
    // The name is escaped twice. The condition is printed as JSON, which turns "x" into \"x\", and
    // XML escaping then turns each quote into &quot; and leaves the backslash.
    EXPECT_NE(x.find("&lt;Menu &amp; \\&quot;x\\&quot;&gt;"), std::string::npos) << "escaped: " << x;
    EXPECT_EQ(x.find("<Menu"), std::string::npos) << x;
    EXPECT_NE(out_.find("expect_failed  "), std::string::npos) << out_;

    // The report may not overwrite a scenario.
    const std::string scenario = readFile(tmp_ / "qa" / "a_saves.json");
    EXPECT_EQ(run("--headless --scenarios " + path("qa") + " --report " + path("qa/a_saves.json")), 2);
    EXPECT_NE(err_.find("--report"), std::string::npos) << err_;
    EXPECT_EQ(readFile(tmp_ / "qa" / "a_saves.json"), scenario);
}

// The report is written after every scenario has run: it may be none of the
// files a run of the batch reads or saves, nor one a link leads to.
TEST_F(Program, AReportOverAFileTheBatchReadsOrSavesIsRefusedBeforeAnythingRuns) {
    // data_dir is taken from the scenario's own folder: "../kept" seen from qa is kept under tmp_.
    // The store outlives the run there, so later batches have a file to lose.
    writeFile(tmp_ / "qa" / "a_own_store.json", R"({"data_dir": "../kept", "prefs": {"Coins": 5}, "steps": []})");
    writeFile(tmp_ / "remote.json", "{}");
    // This first batch creates the store whose bytes are compared below, so the test can't go on
    // if it fails.
    ASSERT_EQ(run("--headless --scenarios " + path("qa") + " --report " + path("report.xml")), 0) << err_;
    const auto store = tmp_ / "kept" / "prefs.sqlite3";
    const auto scene = tmp_ / "game" / "scenes" / "menu.json";
    const std::string storeBytes = readFile(store), sceneBytes = readFile(scene);
    // The link's target does not exist yet. Looking only at existing files would miss it, although
    // writing through the link would create report.xml in the data folder.
    std::filesystem::create_symlink(tmp_ / "kept" / "report.xml", tmp_ / "dangling.xml");
    struct Case {
        const char* target;
        const char* says;
    };
    for (const Case& c : {Case{"kept/prefs.sqlite3", "is in the data folder of"},
                          Case{"dangling.xml", "is in the data folder of"},
                          Case{"game/scenes/menu.json", "is in the game's data"},
                          Case{"remote.json", "is the --remote-config file"},
                          Case{"qa/a_own_store.json", "is a scenario file"}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(run("--headless --remote-config " + path("remote.json") + " --scenarios " + path("qa") +
                      " --report " + path(c.target)),
                  2);
        // The message gives the path as it was typed, so for the link it is dangling.xml and not
        // the file it leads to.
        EXPECT_NE(err_.find(std::string("--report ") + (tmp_ / c.target).string() + ": " + c.says), std::string::npos)
            << err_;
        EXPECT_EQ(out_, "") << "nothing may run";
    }
    EXPECT_EQ(readFile(store), storeBytes);
    EXPECT_EQ(readFile(scene), sceneBytes);
    EXPECT_EQ(readFile(tmp_ / "remote.json"), "{}");
    // Refusing the link must also leave its target uncreated.
    EXPECT_FALSE(std::filesystem::exists(tmp_ / "kept" / "report.xml"));
}

// SIGTERM in the middle of a long run: the frame ends, the unsaved value is
// saved, the journal ends with "interrupted" and the exit is 128 + 15.
TEST_F(Program, SigtermStopsCleanlyAndSaves) {
    // 86400 s at 1000 fps is 86.4 million frames, so the run is still going when the signal comes.
    // SetOwned before it leaves a value that has not been saved.
    writeFile(tmp_ / "long.json", R"({"fps": 1000, "steps": [
        {"call": {"component": "SaveData", "method": "SetOwned", "args": ["hat_1", true]}},
        {"run": 86400}]})");
    // A named pipe lets the test follow the journal live. Opening one end blocks until the other
    // end is opened, so the program has to be spawned before the test opens its reading end.
    const auto fifo = tmp_ / "journal.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string env = "PARKOUR_DATA=" + (tmp_ / "game").string();
    std::vector<std::string> argv = {PARKOUR_BINARY, "--headless", "--scenario", (tmp_ / "long.json").string(),
                                     "--data-dir", (tmp_ / "data").string(), "--journal", fifo.string()};
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // The inherited PARKOUR_DATA is left out so that only the test's own entry remains. The
    // pointers in cenv are taken once envs is complete, because growing the vector could move its
    // strings.
    std::vector<std::string> envs{env};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PARKOUR_DATA=", 0) != 0) envs.emplace_back(*e);
    std::vector<char*> cenv;
    for (auto& e : envs) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, (tmp_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, so 0 is the success value.
    // Both pointer arrays end in a null, as the call requires.
    const int spawned = ::posix_spawn(&pid, PARKOUR_BINARY, &quiet, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);

    // The journal reaches the pipe step by step: the call's line means the long run has begun.
    std::ifstream journal(fifo);
    std::string line, last;
    bool signalled = false;
    // Reading goes on after the signal, until the program closes its end: a full pipe would block
    // the program, and the last line read is the end line parsed below.
    while (std::getline(journal, line)) {
        if (!signalled && line.find("\"kind\":\"step\"") != std::string::npos) {
            ::kill(pid, SIGTERM);
            signalled = true;
        }
        last = line;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(signalled);
    // Without a handler SIGTERM would kill the process, and WIFEXITED would be false.
    ASSERT_TRUE(WIFEXITED(status)) << "killed instead of stopping";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    auto end = nlohmann::json::parse(last);
    EXPECT_EQ(end["status"], "interrupted");
    EXPECT_EQ(end["exit"], 128 + SIGTERM);
    // Opened only after waitpid, when the program has ended and its last save is done.
    auto store = engine::PrefsStore::open(tmp_ / "data");
    ASSERT_TRUE(store.ok()) << store.error().message;
    EXPECT_TRUE(store.value()->hasKey("SHOP_ITEM_hat_1")) << "the unsaved value was saved on the way out";
}

TEST_F(Program, WithoutAScenarioTheDemoRuns) {
    // 0.5 s at 60 frames a second is 30 frames. The comma in the search keeps 300 from matching.
    EXPECT_EQ(run("--headless --data-dir " + path("d") + " --journal " + path("j.jsonl")), 0) << err_;
    EXPECT_NE(readFile(tmp_ / "j.jsonl").find("\"frame\":30,"), std::string::npos) << "the demo ran its half second";
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// Here 3 means broken rules, listed on stdout, and 2 means the input could not be judged,
// explained on stderr.
TEST_F(Program, CheckAdJournalExitsZeroCleanThreeWithTheViolationsListedTwoOnBadInput) {
    const std::string start = R"({"frame":0,"t":0.0,"rt":0.0,"kind":"run","event":"start"})";
    // The text ends in a blank line, which is skipped as an entry but counted: start, load and
    // blank make the "3 lines" expected below.
    writeFile(tmp_ / "clean.jsonl", start + "\n" +
                                        R"({"frame":3,"t":0.05,"rt":0.05,"kind":"ad","sdk":"mediation","op":"load","format":"rewarded"})"
                                        "\n\n");
    EXPECT_EQ(run("--check-ad-journal " + path("clean.jsonl")), 0) << out_ << err_;
    EXPECT_NE(out_.find("no ad rule broken in 3 lines"), std::string::npos) << out_;

    // Two rewards with no ad before them, at frames 5 and 9, so two violations must be listed and
    // the first must not end the check.
    writeFile(tmp_ / "broken.jsonl",
              start + "\n" + R"({"frame":5,"t":1.0,"rt":1.0,"kind":"reward","placement":"Rwd_skip"})" + "\n" +
                  R"({"frame":9,"t":2.0,"rt":2.0,"kind":"reward","placement":"Rwd_skip"})" + "\n");
    EXPECT_EQ(run("--check-ad-journal " + path("broken.jsonl")), 3) << err_;
    EXPECT_NE(out_.find("broken.jsonl: frame 5 (rt 1): reward: reward for \"Rwd_skip\""), std::string::npos) << out_;
    EXPECT_NE(out_.find("broken.jsonl: frame 9 (rt 2): reward:"), std::string::npos) << out_;
    EXPECT_NE(out_.find("2 ad rule(s) broken in 3 lines"), std::string::npos) << out_;
    // The timings may be given; a capping of 0 still leaves a reward without an ad broken.
    EXPECT_EQ(run("--check-ad-journal " + path("broken.jsonl") + " --ad-rules '{\"capping_seconds\": 0}'"), 3) << err_;

    // The second line breaks off inside the object, as when a run is cut short. That is bad input
    // with its line number, not a broken rule.
    writeFile(tmp_ / "cut.jsonl", start + "\n{\"frame\":5,\"kind\"\n");
    EXPECT_EQ(run("--check-ad-journal " + path("cut.jsonl")), 2);
    EXPECT_NE(err_.find("cut.jsonl: line 2"), std::string::npos) << err_;
    writeFile(tmp_ / "array.jsonl", "[1]\n");
    EXPECT_EQ(run("--check-ad-journal " + path("array.jsonl")), 2);
    EXPECT_NE(err_.find("array.jsonl: line 1: a journal line is a JSON object"), std::string::npos) << err_;
    EXPECT_EQ(run("--check-ad-journal " + path("missing.jsonl")), 2);
    EXPECT_NE(err_.find("missing.jsonl: cannot read it"), std::string::npos) << err_;
    // An empty name gives the temporary folder itself.
    EXPECT_EQ(run("--check-ad-journal " + path("") ), 2) << "a folder";
    // An unknown rule name is refused and quoted, so a misspelt key can't pass unnoticed.
    EXPECT_EQ(run("--check-ad-journal " + path("clean.jsonl") + " --ad-rules '{\"retry\": 2}'"), 2);
    EXPECT_NE(err_.find("\"retry\""), std::string::npos) << err_;
    EXPECT_EQ(run("--headless --check-ad-journal " + path("clean.jsonl")), 2);
    // --ad-rules has no use without --check-ad-journal.
    EXPECT_EQ(run("--headless --ad-rules '{}'"), 2);
}

TEST_F(Program, CheckAdJournalWantsAJournalThatOpensWithItsStartLine) {
    const std::string start = R"({"frame":0,"t":0.0,"rt":0.0,"kind":"run","event":"start"})";
    const std::string end = R"({"frame":9,"t":0.2,"rt":0.2,"kind":"run","event":"end","status":"ok","exit":0})";
    struct Case {
        const char* name;
        std::string text;  // empty name: /dev/null
        int exit;
        const char* said;  // on stderr
    };
    for (const Case& c : {
             Case{"empty.jsonl", "", 2, "empty.jsonl: no journal lines"},
             Case{"", "", 2, "/dev/null: no journal lines"},
             Case{"braces.jsonl", "{}\n{}\n", 2, "braces.jsonl: line 1: not a journal's start line"},
             Case{"late.jsonl", "\n" R"({"frame":0,"kind":"log","text":"x"})" "\n" + start + "\n", 2,
                  "late.jsonl: line 2: not a journal's start line"},
             Case{"cut.jsonl", start + "\n", 0, "cut.jsonl: warning: no end line"},
             Case{"whole.jsonl", start + "\n" + end + "\n", 0, ""},
         }) {
        SCOPED_TRACE(c.said);
        std::string file = "/dev/null";
        if (*c.name) {
            writeFile(tmp_ / c.name, c.text);
            file = path(c.name);
        }
        EXPECT_EQ(run("--check-ad-journal " + file), c.exit) << out_ << err_;
        // When no text is expected, stderr must be completely empty, so a stray warning on a whole
        // journal fails.
        if (*c.said)
            EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
        else
            EXPECT_EQ(err_, "");
    }
}

}  // namespace
}  // namespace app_test
