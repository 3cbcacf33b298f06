// The real program, end to end: the exit codes QA scripts branch on, from
// the command line through to the journal file.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "temp_dir.hpp"

namespace app_test {
namespace {

class Program : public ::testing::Test {
protected:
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
        const std::string cmd = "PARKOUR_DATA='" + (tmp_ / "game").string() + "' '" PARKOUR_BINARY "' " + args + " >'" +
                                (tmp_ / "out.txt").string() + "' 2>'" + (tmp_ / "err.txt").string() + "'";
        int status = std::system(cmd.c_str());
        out_ = readFile(tmp_ / "out.txt");
        err_ = readFile(tmp_ / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string path(const std::string& name) const { return "'" + (tmp_ / name).string() + "'"; }

    TempDir tmp_;
    std::string out_, err_;
};

TEST_F(Program, BadArgumentsAreExitTwo) {
    EXPECT_EQ(run("--headless --bogus"), 2) << err_;
    EXPECT_EQ(run("--headless --seed -1"), 2) << err_;
    EXPECT_EQ(run("--headless --seed 12abc"), 2) << err_;
    EXPECT_EQ(run("--headless --fps 0"), 2) << err_;
    EXPECT_EQ(run("--headless --fps sixty"), 2) << err_;
    EXPECT_EQ(run("--headless --scenario " + path("missing.json")), 2) << err_;
    EXPECT_NE(err_.find("missing.json"), std::string::npos) << err_;
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(out_.find("--journal-all-logs"), std::string::npos) << out_;
}

TEST_F(Program, ExitCodesFollowHowTheRunEnded) {
    writeFile(tmp_ / "ok.json", R"({"steps": [{"run": 0.2}, {"dump": "scene"}]})");
    EXPECT_EQ(run("--headless --scenario " + path("ok.json") + " --data-dir " + path("d1") + " --journal " +
                  path("j.jsonl") + " --summary"),
              0)
        << err_;
    const std::string journal = readFile(tmp_ / "j.jsonl");
    EXPECT_NE(journal.find("\"event\":\"start\""), std::string::npos);
    EXPECT_NE(journal.rfind("\"status\":\"ok\",\"exit\":0}\n"), std::string::npos) << journal;
    EXPECT_NE(out_.find("final scene: Menu"), std::string::npos) << out_;

    writeFile(tmp_ / "wait.json", R"({"steps": [{"run_until": {"scene": "Level1"}, "timeout": 0.5}]})");
    EXPECT_EQ(run("--headless --scenario " + path("wait.json") + " --data-dir " + path("d2")), 3) << err_;
    EXPECT_NE(err_.find("Level1"), std::string::npos) << err_;

    writeFile(tmp_ / "d3" / "prefs.sqlite3", "not a database");
    EXPECT_EQ(run("--headless --scenario " + path("ok.json") + " --data-dir " + path("d3")), 4) << err_;
    EXPECT_NE(err_.find("prefs.sqlite3"), std::string::npos) << err_;
}

TEST_F(Program, WithoutAScenarioTheDemoRuns) {
    EXPECT_EQ(run("--headless --data-dir " + path("d") + " --journal " + path("j.jsonl")), 0) << err_;
    EXPECT_NE(readFile(tmp_ / "j.jsonl").find("\"frame\":30,"), std::string::npos) << "the demo ran its half second";
}

}  // namespace
}  // namespace app_test
