// Whole runs with the simulated services: the sections drive them, the
// remote values can come from a file, and bad sections or identifier files
// stop the run with a message naming them.
#include "run_fixture.hpp"

namespace app_test {
namespace {

// A scene with just the analytics manager, so the runs stay small.
constexpr const char* kServicesScene = R"({"name": "First", "objects": [
    {"name": "AdController", "components": [{"type": "DontDestroyOnLoad"}, {"type": "OrvoAnalysisManager"}]}]})";

// The scene is written after the base SetUp has run, so that each run a test starts finds this
// scene under root().
struct ServicesRunTest : HeadlessRunTest {
    void SetUp() override {
        HeadlessRunTest::SetUp();
        writeFile(root() / "scenes" / "first.json", kServicesScene);
    }
    // Copies the journal entries of one kind, in journal order, so the result does not depend on
    // the RunResult afterwards. Each entry must have a "kind" key, since indexing a const JSON
    // object with a missing key is undefined.
    static std::vector<nlohmann::json> kind(const RunResult& r, const char* k) {
        std::vector<nlohmann::json> out;
        for (const auto& l : r.outcome.journal)
            if (l["kind"] == k) out.push_back(l);
        return out;
    }
};

// The two sources are merged key by key: Inter_timer_ad stands only in the file and stays 30,
// while Rate_us_popup is 90 in the file and 120 in the scenario, and 120 wins.
TEST_F(ServicesRunTest, RemoteValuesComeFromTheFileWithTheScenariosOverThem) {
    writeFile(tmp_ / "values.json", R"({"Inter_timer_ad": 30, "Rate_us_popup": 90})");
    auto r = run(R"({"remote_config": {"values": {"Rate_us_popup": 120}},
                     "steps": [{"run_until": {"log": "Custom Firebase Fetched"}, "timeout": 2}, {"run": 0.1}]})",
                 [&](auto& o) { o.remoteConfig = (tmp_ / "values.json").string(); });
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto values = kind(r, "remote_config").back();
    ASSERT_EQ(values["event"], "values");
    EXPECT_EQ(values["values"]["Inter_timer_ad"], 30);
    EXPECT_EQ(values["values"]["Rate_us_popup"], 120);
    EXPECT_TRUE(std::filesystem::exists(dataDir(1) / "analytics_events.jsonl") == false)
        << "no event was sent, so no file was made";
}

// The failed initialization comes first. The pending status is then set in mid-run, and the fetch
// called after it must log the pending message, which shows that the step reached the service.
TEST_F(ServicesRunTest, ASetStepChangesTheServiceFromThenOn) {
    auto r = run(R"({"analytics": {"dependencies": "unavailable"}, "steps": [
        {"run_until": {"log": "Firebase Initialization Failed"}, "timeout": 2},
        {"set": {"remote_config": {"status": "pending"}}},
        {"call": {"component": "OrvoAnalysisManager", "method": "FetchFireBase"}},
        {"run_until": {"log": "Latest Fetch call still pending."}, "timeout": 2}]})");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.err;
}

TEST_F(ServicesRunTest, BadSectionsAndIdentifierFilesStopTheRunNamingThem) {
    auto bad = run(R"({"remote_config": {"status": "maybe"}, "steps": []})");
    EXPECT_EQ(bad.outcome.exitCode, 2);
    EXPECT_NE(bad.outcome.message.find("\"remote_config\": \"status\" must be one of"), std::string::npos)
        << bad.outcome.message;
    // Steps are counted from 0, so the "set" after one "run" is step 1 in the message.
    auto badSet = run(R"({"steps": [{"run": 1}, {"set": {"analytics": {"latency": -2}}}]})");
    EXPECT_EQ(badSet.outcome.exitCode, 2);
    EXPECT_NE(badSet.outcome.message.find("step 1 (\"set\"): \"analytics\": \"latency\""), std::string::npos)
        << badSet.outcome.message;
    // A null is accepted here although "status" otherwise takes one of a fixed list of words.
    EXPECT_EQ(run(R"({"steps": [{"set": {"remote_config": {"status": null}}}]})").outcome.exitCode, 0)
        << "null removes a key";
    // Written after the scenario checks because the file stays under root(): a later run in this
    // test would read it too and end with 4, not with the code for a bad scenario, 2.
    writeFile(root() / "config" / "ads_ids.json", R"({"TenjinKey": "lower-case-is-wrong"})");
    auto ids = run(R"({"steps": []})");
    EXPECT_EQ(ids.outcome.exitCode, 4);
    EXPECT_NE(ids.outcome.message.find("\"TenjinKey\" must be empty or 32"), std::string::npos) << ids.outcome.message;
    EXPECT_EQ(ids.outcome.message.find("lower-case-is-wrong"), std::string::npos) << "a key is never echoed";
}

}  // namespace
}  // namespace app_test
