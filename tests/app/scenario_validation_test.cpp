// Scenario files are checked as a whole before a run starts: every bad file
// is refused with exit 2 and a message naming the file, the step and the
// field, and nothing of the game runs.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/clock_start.hpp"
#include "app/headless_run.hpp"
#include "app/scenario.hpp"
#include "temp_dir.hpp"

namespace {

using parkour::app::Scenario;

// One row of the refusal table. The name becomes both the test's suffix and the file name given to
// the parser, the text is what gets parsed, and the mentions are looked for in the error that
// comes back.
struct BadFile {
    // Must be unique in the table and hold only letters, digits and underscores, since googletest
    // builds a test name from it. The pointer is kept as it is, so it has to point at something
    // that lives as long as the tests, as a string literal does.
    const char* name;
    // A std::string rather than a literal's pointer because one row's text is built at run time by
    // deeplyNested().
    std::string text;
    // Positions in these are exact. Lines and columns count from 1: in trailing_comma the stray
    // "]" is the 23rd character, hence "column 23". Steps count from 0, so the fourth step of
    // run_until_no_timeout is "step 3". A step inside a repeat adds its own number after a dot:
    // "step 1.1" is the second step held by the second top-level step.
    std::vector<std::string> mentions;  // each must appear in the message
};

// Test names and failure lines show the case's name, not its bytes.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

// Builds a scenario whose brackets balance, so that the depth is what gets it refused and not a
// syntax error. The hundred arrays sit in "args", where an array is the expected type, inside four
// more levels (the file, "steps", the step and "call"), which makes 104 in all.
std::string deeplyNested() {
    std::string s = "{\"steps\": [{\"call\": {\"component\": \"A\", \"method\": \"B\", \"args\": ";
    for (int i = 0; i < 100; ++i) s += "[";
    // Must run as many times as the loop above. With a different count the text would be malformed
    // for another reason and the "nesting deeper" row would test the wrong thing.
    for (int i = 0; i < 100; ++i) s += "]";
    return s + "}}]}";
}

// The rows that need tracing are those where steps act on each other. In repeat_second_round_set
// the first round is fine: status 500, then status null with answer "US". The second round sets
// status 500 again while the answer from the first is still there, which gives geo two answers, so
// the refusal names step 0.0 and the second round. In set_merges_into_a_bad_shape the step's
// status 500 is valid alone and clashes only with the answer "DE" the file starts with.
const std::vector<BadFile>& badFiles() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and the table does not depend on the order in which globals are initialised.
    static const std::vector<BadFile> files = {
        {"unclosed", "{\"steps\": [{\"run\": 1}\n", {"malformed JSON", "line 2"}},
        {"trailing_comma", "{\"steps\": [{\"run\": 1},]}", {"malformed JSON", "line 1, column 23"}},
        {"not_an_object", "[{\"run\": 1}]", {"must be a JSON object"}},
        {"duplicate_key", "{\"seed\": 1,\n \"seed\": 2}", {"malformed JSON at line 2, column 2", "duplicate key \"seed\""}},
        {"too_deep", deeplyNested(), {"nesting deeper"}},
        {"unknown_top_key", "{\"stepz\": []}", {"unknown key \"stepz\""}},
        {"negative_seed", "{\"seed\": -1}", {"\"seed\""}},
        {"fractional_seed", "{\"seed\": 1.5}", {"\"seed\""}},
        {"zero_fps", "{\"fps\": 0}", {"\"fps\""}},
        // A NUL in a file name: the file calls would stop at it and use another file.
        {"data_dir_nul", R"({"data_dir": "saves\u0000x"})", {"\"data_dir\": \"saves\\u0000x\" holds a NUL character"}},
        {"screenshot_nul", R"({"steps": [{"screenshot": "refused.json\u0000.png"}]})",
         {"step 0 (\"screenshot\")", "\"refused.json\\u0000.png\" holds a NUL character"}},
        // A name's NUL, line break or escape is shown, not written raw into the message.
        {"dump_control_characters", R"({"steps": [{"dump": "pr\u0000ef\ns"}]})", {"not \"pr\\u0000ef\\u000as\""}},
        {"huge_fps", "{\"fps\": 100000}", {"\"fps\""}},
        {"start_time_words", "{\"start_time\": \"yesterday\"}", {"\"start_time\"", "yesterday"}},
        {"start_time_bad_day", "{\"start_time\": \"2026-02-30T10:00:00\"}", {"\"start_time\"", "day out of range"}},
        {"start_time_bool", "{\"start_time\": true}", {"\"start_time\""}},
        {"device_unknown_key", "{\"device\": {\"ram\": 512}}", {"\"device\"", "\"ram\""}},
        {"device_not_object", "{\"device\": 3}", {"\"device\""}},
        {"network_number", "{\"network\": 3}", {"\"network\""}},
        {"network_unknown", "{\"network\": \"5g\"}", {"network"}},
        {"analytics_text", "{\"analytics\": \"on\"}", {"\"analytics\"", "object"}},
        {"steps_object", "{\"steps\": {}}", {"\"steps\"", "array"}},
        {"step_number", "{\"steps\": [{\"run\": 1}, 3]}", {"step 1", "object"}},
        {"unknown_step", "{\"steps\": [{\"run\": 1}, {\"leap\": 2}]}", {"step 1", "unknown step \"leap\""}},
        {"empty_step", "{\"steps\": [{}]}", {"step 0", "no action"}},
        {"two_actions", "{\"steps\": [{\"run\": 1, \"click\": \"A\"}]}", {"step 0", "two actions"}},
        {"run_negative", "{\"steps\": [{\"run\": -1}]}", {"step 0 (\"run\")", "\"run\"", "negative"}},
        {"run_text", "{\"steps\": [{\"run\": \"1\"}]}", {"step 0 (\"run\")", "\"run\" must be a number"}},
        {"run_extra_key", "{\"steps\": [{\"run\": 1, \"timeout\": 2}]}", {"step 0 (\"run\")", "\"timeout\""}},
        {"number_overflow", "{\"steps\": [{\"run\": 1e400}]}", {"malformed JSON", "1e400"}},
        {"run_too_long", "{\"steps\": [{\"run\": 1e9}]}", {"step 0 (\"run\")", "\"run\""}},
        {"move_no_seconds", "{\"steps\": [{\"move\": {\"x\": 0, \"y\": 1}}]}", {"step 0 (\"move\")", "\"seconds\""}},
        {"move_off_stick", "{\"steps\": [{\"move\": {\"x\": 2, \"y\": 0}, \"seconds\": 1}]}",
         {"step 0 (\"move\")", "\"x\"", "-1 to 1"}},
        {"move_missing_axis", "{\"steps\": [{\"move\": {\"x\": 0}, \"seconds\": 1}]}", {"missing \"y\""}},
        {"jump_false", "{\"steps\": [{\"jump\": false}]}", {"step 0 (\"jump\")", "must be true"}},
        {"run_until_no_timeout",
         "{\"steps\": [{\"run\": 1}, {\"run\": 1}, {\"run\": 1}, {\"run_until\": {\"scene\": \"MainMenu\"}}]}",
         {"step 3 (\"run_until\"): missing \"timeout\""}},
        {"run_until_negative_timeout",
         "{\"steps\": [{\"run_until\": {\"scene\": \"A\"}, \"timeout\": -2}]}",
         {"step 0 (\"run_until\")", "\"timeout\"", "negative"}},
        {"run_until_unknown_condition",
         "{\"steps\": [{\"run_until\": {\"screen\": \"A\"}, \"timeout\": 1}]}",
         {"step 0 (\"run_until\")", "\"screen\""}},
        {"run_until_two_conditions",
         "{\"steps\": [{\"run_until\": {\"scene\": \"A\", \"log\": \"B\"}, \"timeout\": 1}]}",
         {"step 0 (\"run_until\")", "condition"}},
        {"run_until_condition_number",
         "{\"steps\": [{\"run_until\": {\"scene\": 1}, \"timeout\": 1}]}",
         {"step 0 (\"run_until\")", "\"scene\" must be a string"}},
        {"click_number", "{\"steps\": [{\"click\": 5}]}", {"step 0 (\"click\")", "\"click\" must be a string"}},
        {"call_no_method",
         "{\"steps\": [{\"call\": {\"component\": \"Door\"}}]}",
         {"step 0 (\"call\")", "missing \"method\""}},
        {"call_unknown_key",
         "{\"steps\": [{\"call\": {\"component\": \"A\", \"method\": \"B\", \"argz\": []}}]}",
         {"step 0 (\"call\")", "\"argz\""}},
        {"call_args_object",
         "{\"steps\": [{\"call\": {\"component\": \"A\", \"method\": \"B\", \"args\": {}}}]}",
         {"step 0 (\"call\")", "\"args\" must be an array"}},
        {"type_no_text",
         "{\"steps\": [{\"type\": {\"object\": \"Canvas/Name\"}}]}",
         {"step 0 (\"type\")", "missing \"text\""}},
        {"background_negative", "{\"steps\": [{\"background\": -5}]}", {"step 0 (\"background\")", "negative"}},
        {"dump_unknown", "{\"steps\": [{\"dump\": \"everything\"}]}", {"step 0 (\"dump\")", "\"everything\""}},
        {"set_unknown_section", "{\"steps\": [{\"set\": {\"weather\": {}}}]}", {"step 0 (\"set\")", "\"weather\""}},
        {"set_bad_device",
         "{\"steps\": [{\"set\": {\"device\": {\"battery\": \"full\"}}}]}",
         {"step 0 (\"set\")", "\"battery\""}},
        {"set_ads_text", "{\"steps\": [{\"set\": {\"ads\": \"none\"}}]}", {"step 0 (\"set\")", "\"ads\""}},
        {"ad_unknown", "{\"steps\": [{\"ad\": \"skip\"}]}", {"step 0 (\"ad\")", "\"skip\""}},
        {"dialog_empty", "{\"steps\": [{\"dialog\": \"\"}]}", {"step 0 (\"dialog\")", "\"dialog\""}},
        {"load_negative", "{\"steps\": [{\"load\": -1}]}", {"step 0 (\"load\")", "\"load\""}},
        {"quit_false", "{\"steps\": [{\"quit\": false}]}", {"step 0 (\"quit\")", "\"quit\""}},
        {"dump_lists_all", R"({"steps": [{"dump": "time"}]})", {"\"device\"", "\"clock\""}},
        // Conditions, in run_until and expect alike.
        {"expect_unknown_condition", R"({"steps": [{"expect": {"txt": "A"}}]})",
         {"step 0 (\"expect\")", "unknown condition \"txt\"", "\"interactable\""}},
        {"expect_extra_key", R"({"steps": [{"expect": {"scene": "A"}, "timeout": 1}]})", {"step 0 (\"expect\")", "\"timeout\""}},
        {"condition_extra_key", R"({"steps": [{"expect": {"scene": "A", "equals": "B"}}]})", {"\"equals\""}},
        {"text_both", R"({"steps": [{"expect": {"text": "A", "equals": "x", "contains": "y"}}]})", {"exactly one of"}},
        {"text_neither", R"({"steps": [{"expect": {"text": "A"}}]})", {"exactly one of"}},
        {"text_equals_number", R"({"steps": [{"expect": {"text": "A", "equals": 3}}]})", {"\"equals\" must be a string"}},
        {"value_no_field", R"({"steps": [{"expect": {"value": {"component": "Text"}, "equals": 1}}]})",
         {"missing \"field\""}},
        {"value_no_equals", R"({"steps": [{"expect": {"value": {"component": "Text", "field": "text"}}}]})",
         {"missing \"equals\""}},
        {"value_unknown_key",
         R"({"steps": [{"expect": {"value": {"component": "Text", "field": "text", "objekt": "A"}, "equals": 1}}]})",
         {"\"objekt\"", "\"object\""}},
        {"prefs_equals_bool", R"({"steps": [{"expect": {"prefs": "Coins", "equals": true}}]})", {"number or a string"}},
        {"not_a_list", R"({"steps": [{"expect": {"not": [{"scene": "A"}]}}]})", {"\"not\"", "must be an object"}},
        {"all_empty", R"({"steps": [{"expect": {"all": []}}]})", {"\"all\"", "non-empty array"}},
        {"any_nested_bad", R"({"steps": [{"run_until": {"any": [{"scene": "A"}, {"bogus": 1}]}, "timeout": 1}]})",
         {"step 0 (\"run_until\")", "\"any\" [1]", "\"bogus\""}},
        {"journal_unknown_kind", R"({"steps": [{"run_until": {"journal": "scenes"}, "timeout": 1}]})",
         {"unknown journal kind \"scenes\"", "\"scene\""}},
        {"ad_invariants_not_hold", R"({"steps": [{"expect": {"ad_invariants": "broken"}}]})",
         {"step 0 (\"expect\")", "must be \"hold\""}},
        {"ad_invariants_unknown_rule", R"({"steps": [{"expect": {"ad_invariants": "hold", "rules": {"caping": 5}}}]})",
         {"\"rules\"", "\"caping\"", "\"capping_seconds\""}},
        {"ad_invariants_negative_rule",
         R"({"steps": [{"expect": {"ad_invariants": "hold", "rules": {"retry_cap": -1}}}]})", {"\"retry_cap\"", "negative"}},
        // Repeats: bounded, and what they hold is checked as any step is, under its own number.
        {"repeat_zero", R"({"steps": [{"repeat": 0, "steps": [{"run": 1}]}]})", {"step 0 (\"repeat\")", "from 1 to 100000"}},
        {"repeat_huge", R"({"steps": [{"repeat": 1000000, "steps": [{"run": 1}]}]})", {"from 1 to 100000"}},
        {"repeat_fraction", R"({"steps": [{"repeat": 2.5, "steps": [{"run": 1}]}]})", {"step 0 (\"repeat\")"}},
        {"repeat_no_steps", R"({"steps": [{"repeat": 2}]})", {"step 0 (\"repeat\")", "missing \"steps\""}},
        {"repeat_empty", R"({"steps": [{"repeat": 2, "steps": []}]})", {"non-empty array"}},
        {"repeat_extra_key", R"({"steps": [{"repeat": 2, "steps": [{"run": 1}], "timeout": 3}]})", {"\"timeout\""}},
        {"repeat_bad_inner", R"({"steps": [{"run": 1}, {"repeat": 2, "steps": [{"run": 1}, {"leap": 1}]}]})",
         {"step 1.1", "unknown step \"leap\""}},
        {"repeat_inner_names_its_step",
         R"({"steps": [{"repeat": 2, "steps": [{"repeat": 3, "steps": [{"run_until": {"scene": "A"}}]}]}]})",
         {"step 0.0.0 (\"run_until\"): missing \"timeout\""}},
        {"repeat_too_deep",
         R"({"steps": [{"repeat": 2, "steps": [{"repeat": 2, "steps": [{"repeat": 2, "steps": [{"repeat": 2, "steps": [
             {"repeat": 2, "steps": [{"run": 1}]}]}]}]}]}]})",
         {"step 0.0.0.0.0 (\"repeat\")", "4 deep"}},
        {"repeat_second_round_set",
         R"({"steps": [{"repeat": 2, "steps": [{"set": {"geo": {"status": 500}}},
                                                {"set": {"geo": {"status": null, "answer": "US"}}}]}]})",
         {"step 0.0 (\"set\")", "second round"}},
        // The saved state a scenario starts from.
        {"prefs_not_object", R"({"prefs": [1]})", {"\"prefs\"", "object"}},
        {"prefs_bool", R"({"prefs": {"Music": true}})", {"\"prefs\": \"Music\"", "int, a float or a string"}},
        {"prefs_int_overflow", R"({"prefs": {"Coins": 3000000000}})", {"\"Coins\"", "int range"}},
        {"prefs_float_overflow", R"({"prefs": {"Speed": 1e300}})", {"\"Speed\"", "float range"}},
        {"prefs_empty_key", R"({"prefs": {"": 1}})", {"\"prefs\"", "empty"}},
        // The services' sections, field by field.
        {"remote_config_unknown_key", R"({"remote_config": {"coins": 5}})",
         {"\"remote_config\"", "\"coins\"", "\"values\""}},
        {"remote_config_bad_status", R"({"remote_config": {"status": "ok"}})", {"\"status\"", "\"success\""}},
        {"remote_config_negative_latency", R"({"remote_config": {"latency": -1}})", {"\"latency\"", "0 or more"}},
        {"remote_config_values_list", R"({"remote_config": {"values": [1]}})", {"\"values\"", "object"}},
        {"analytics_bad_dependencies", R"({"analytics": {"dependencies": "maybe"}})", {"\"dependencies\"", "\"throw\""}},
        {"geo_two_answers", R"({"geo": {"answer": "DE", "status": 500}})", {"\"geo\"", "not several"}},
        {"geo_status_range", R"({"geo": {"status": 42}})", {"\"status\"", "100 to 599"}},
        {"geo_unreachable_false", R"({"geo": {"unreachable": false}})", {"\"unreachable\"", "must be true"}},
        {"review_number", R"({"review": {"request_error": 3}})", {"\"request_error\"", "or null"}},
        {"ads_unknown_format", R"({"ads": {"mediation": {"popup": {}}}})", {"\"mediation\"", "\"popup\"", "\"rewarded\""}},
        {"ads_fill_range", R"({"ads": {"mediation": {"interstitial": {"fill": 1.5}}}})",
         {"\"interstitial\": \"fill\"", "probability"}},
        {"ads_collapsible_on_mediation", R"({"ads": {"mediation": {"banner": {"collapsible": true}}}})",
         {"\"banner\"", "\"collapsible\""}},
        {"ads_network_mrec", R"({"ads": {"network": {"mrec": {}}}})", {"\"network\"", "\"mrec\"", "\"app_open\""}},
        {"ads_init_text", R"({"ads": {"network": {"init_seconds": "soon"}}})", {"\"init_seconds\"", "null"}},
        {"set_merges_into_a_bad_shape", R"({"geo": {"answer": "DE"}, "steps": [{"set": {"geo": {"status": 500}}}]})",
         {"step 0 (\"set\")", "\"geo\"", "not several"}},
        {"set_remote_config_unknown", R"({"steps": [{"set": {"remote_config": {"colour": 1}}}]})",
         {"step 0 (\"set\")", "\"colour\""}},
    };
    return files;
}

// Carries no state of its own; it only ties the row type to the test below, so a new row in the
// table becomes a new test without further code.
class BadScenario : public ::testing::TestWithParam<BadFile> {};

// Works on the text alone, with no file written and no runner started, so a failure here points at
// parsing and checking. The path through the runner has its own tests below.
TEST_P(BadScenario, IsRefusedNamingFileStepAndField) {
    const BadFile& bad = GetParam();
    // Serves only as the label the message has to start with; nothing by this name is created on
    // disk.
    const std::string file = std::string(bad.name) + ".json";
    auto sc = parkour::app::parseScenario(bad.text, file);
    // Has to stop the test: the next line reads the error, and an accepted scenario has none. The
    // text is printed so that the wrongly accepted input can be read from the log.
    ASSERT_FALSE(sc.ok()) << "accepted: " << bad.text;
    const std::string& msg = sc.error().message;
    // A search backwards from position 0 can match only at position 0, so this is a "starts with"
    // check. Finding the file name further along in the message gives npos and fails.
    EXPECT_EQ(msg.rfind(file + ": ", 0), 0u) << msg;
    // The fragments are searched for one by one, so their order and the wording between them are
    // free to change. EXPECT keeps the loop going, and one run reports every fragment that is
    // absent.
    for (const auto& m : bad.mentions) EXPECT_NE(msg.find(m), std::string::npos) << "no \"" << m << "\" in: " << msg;
}

// The generator replaces googletest's running numbers with the row's name, so a single case can be
// picked with a filter such as "*unclosed", and adding a row in the middle does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Table, BadScenario, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the runner: exit 2, the message on stderr, the journal opened and
// closed with status "invalid", and no scene loaded.
TEST(BadScenarioRun, ExitsTwoBeforeAnythingRuns) {
    app_test::TempDir tmp;
    const auto file = tmp / "bad.json";
    // The first step is valid and the second lacks its timeout, so the expected number is 1. It
    // also shows that a good step ahead of the bad one is not run first.
    app_test::writeFile(file, R"({"steps": [{"run": 1}, {"run_until": {"scene": "MainMenu"}}]})");
    parkour::app::RunOptions o;
    o.scenario = file;
    // Names a directory that the test does not create, which is what lets the last check tell
    // whether the run touched it.
    o.dataDir = tmp / "data";
    o.logToStderr = false;
    // The checks on r.journal below need the entries kept in the result.
    o.keepJournal = true;
    std::ostringstream out, err;
    auto r = parkour::app::runScenario(o, out, err);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.status, parkour::app::RunStatus::Invalid);
    // Searched as one unbroken piece, unlike the fragments of the table: the full path as it was
    // passed in, then the step, then the fault.
    EXPECT_NE(err.str().find(file.string() + ": step 1 (\"run_until\"): missing \"timeout\""), std::string::npos)
        << err.str();
    // Stops the test unless there are exactly two entries, as the lines below index both. Exactly
    // two also means that nothing was journalled between start and end.
    ASSERT_EQ(r.journal.size(), 2u);
    EXPECT_EQ(r.journal[0]["event"], "start");
    // Asked with contains() because indexing a mutable JSON object with an absent key would insert
    // a null there instead of reporting it as absent.
    EXPECT_FALSE(r.journal[0].contains("seed")) << "a refused scenario has no settings of its own";
    EXPECT_EQ(r.journal[0]["scenario"], file.string());
    EXPECT_EQ(r.journal[1]["event"], "end");
    // The journal spells the status as text while the result holds an enum value, so both are
    // checked, as is the exit code, which has to be 2 in either place.
    EXPECT_EQ(r.journal[1]["status"], "invalid");
    EXPECT_EQ(r.journal[1]["exit"], 2);
    EXPECT_FALSE(std::filesystem::exists(tmp / "data")) << "the prefs store was opened for a scenario that never ran";
}

TEST(BadScenarioRun, MissingFileIsExitTwoNamingIt) {
    app_test::TempDir tmp;
    parkour::app::RunOptions o;
    // The path is deliberately left without a file behind it.
    o.scenario = tmp / "nope.json";
    o.dataDir = tmp / "data";
    o.logToStderr = false;
    std::ostringstream out, err;
    // This entry point returns the exit code itself rather than a result to inspect, so the code
    // and the error stream are what there is to check.
    EXPECT_EQ(parkour::app::runHeadless(o, out, err), 2);
    // Looks for the file name only, which leaves the rest of the message free to differ.
    EXPECT_NE(err.str().find("nope.json"), std::string::npos) << err.str();
}

TEST(GoodScenario, EveryStepKindReadsBack) {
    // Also pins down values that are accepted although they look doubtful: an empty "text" to
    // type, a null "init_seconds", a "fill" given as false or as a number, and "load" taking a
    // scene name or an index. The path "dir/s.json" need not exist, since the text is passed in;
    // its directory matters only for resolving "data_dir".
    auto sc = parkour::app::parseScenario(R"({
        "seed": 7, "fps": 30, "data_dir": "saves", "start_time": "2026-05-01T12:00:00Z",
        "network": "offline", "remote_config": {"values": {"coins": 5}}, "device": {"battery": 0.1},
        "prefs": {"Coins": 500, "Volume": 0.7, "PlayerName": "Ann"},
        "geo": {"unreachable": true}, "review": {"request_error": null},
        "ads": {"mediation": {"init_seconds": null, "rewarded": {"fill": 0.5, "watch_to_end": false}},
                "network": {"banner": {"collapsible": true}}},
        "steps": [
            {"run": 0.5},
            {"run_until": {"active": "Canvas/Menu"}, "timeout": 3},
            {"click": "Canvas/Menu/Play"},
            {"call": {"component": "LoadSceneManager", "method": "LoadScene"}},
            {"call": {"object": "Door", "component": "Door", "method": "Open", "args": [1, "x"]}},
            {"type": {"object": "Canvas/Name", "text": ""}},
            {"background": 86400},
            {"dump": "prefs"},
            {"set": {"device": {"battery": 0.5}, "ads": {"mediation": {"interstitial": {"fill": false}}}}},
            {"ad": "close"},
            {"dialog": "OK"},
            {"load": "MainMenu"},
            {"load": 1},
            {"expect": {"all": [{"text": "Canvas/Title", "contains": "PARK"}, {"not": {"interactable": "Canvas/Play"}},
                                {"any": [{"prefs": "Coins", "equals": 500},
                                         {"value": {"component": "Text", "field": "text"}, "equals": "x"}]}]}},
            {"dump": "clock"},
            {"quit": true}
        ]})",
                                          "dir/s.json");
    ASSERT_TRUE(sc.ok()) << sc.error().message;
    // A reference into the result, so sc has to stay alive for as long as s is used.
    const Scenario& s = sc.value();
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.fps, 30);
    EXPECT_EQ(s.dataDir, std::filesystem::path("dir/saves")) << "a relative data_dir is relative to the file";
    // At this stage the sections are still plain JSON, read by key; they become typed settings
    // further down, through readServiceSections.
    EXPECT_EQ(s.services["network"], "offline");
    EXPECT_EQ(s.services["remote_config"]["values"]["coins"], 5);
    ASSERT_EQ(s.prefs.size(), 3u);
    // Keys in byte order, as the JSON reader keeps them.
    EXPECT_EQ(s.prefs[0], (std::pair<std::string, parkour::app::PrefsSeed>{"Coins", 500}));
    // Written third in the file but found at index 1, because "P" sorts before "V".
    EXPECT_EQ(s.prefs[1], (std::pair<std::string, parkour::app::PrefsSeed>{"PlayerName", std::string("Ann")}));
    // The expected value is made from 0.7f, which is not equal to the double 0.7, so the number
    // must have been narrowed to a float on reading.
    EXPECT_EQ(s.prefs[2], (std::pair<std::string, parkour::app::PrefsSeed>{"Volume", 0.7f}));
    // Turns the JSON kept by the parser into typed settings. The second argument is a label for
    // messages, as the file name is for parseScenario.
    auto services = parkour::app::readServiceSections(s.services, "s.json");
    ASSERT_TRUE(services.ok()) << services.error().message;
    EXPECT_FALSE(services.value().ads.mediation.initSeconds.has_value()) << "null: never initialises";
    // Comparing for equality is sound here because 0.5 has an exact binary form.
    EXPECT_EQ(services.value().ads.mediation.formats.at("rewarded").fill, 0.5);
    EXPECT_TRUE(services.value().ads.network.formats.at("banner").collapsible);
    EXPECT_TRUE(services.value().geo.unreachable);
    // Guards the fixed indices used below. Adding or removing a step in the text above shifts
    // them, so this count and those indices have to be changed together.
    ASSERT_EQ(s.steps.size(), 16u);
    // Index 13 is the expect step. The type asked for has to match the kind of step at that index,
    // so the two go together.
    const auto& expect = s.steps[13].as<parkour::app::ExpectStep>().condition;
    EXPECT_EQ(expect.kind, parkour::app::Condition::Kind::All);
    ASSERT_EQ(expect.children.size(), 3u);
    // A "not" keeps the condition it negates as its child: children[1] is the "not", and its child
    // 0 is the interactable check inside it.
    EXPECT_EQ(expect.children[1].children.at(0).kind, parkour::app::Condition::Kind::Interactable);
    EXPECT_EQ(s.steps[1].kind, "run_until");
    EXPECT_EQ(s.steps[1].as<parkour::app::RunUntilStep>().timeout, 3);
    // Steps 3 and 4 are both calls; step 3 leaves out "object", and that has to read back as
    // absent rather than as an empty name.
    EXPECT_FALSE(s.steps[3].as<parkour::app::CallStep>().object.has_value());
    // Compared as JSON, so the arguments must keep their order and their types, a number and then
    // a string.
    EXPECT_EQ(s.steps[4].as<parkour::app::CallStep>().args, nlohmann::json::parse(R"([1, "x"])"));
    // Index 12 is the load by number, 11 the load by name. std::get throws if the other
    // alternative is held, so a number stored as text fails here too.
    EXPECT_EQ(std::get<int>(s.steps[12].as<parkour::app::LoadStep>().scene), 1);
    EXPECT_EQ(s.steps[15].index, 15u);
}

TEST(SectionMerge, ObjectsMergeAndOtherValuesReplace) {
    // In nlohmann's brace syntax, a list made up of pairs that start with a string becomes an
    // object, so "remote_config" is an object here and "network" a plain string, one of each for
    // the two behaviours.
    nlohmann::json sections = {{"remote_config", {{"a", 1}, {"b", 2}}}, {"network", "wifi"}};
    // "a" is not mentioned and stays 1, "b" goes from 2 to 3, and "c" is added with 4.
    parkour::app::mergeSection(sections, "remote_config", {{"b", 3}, {"c", 4}});
    parkour::app::mergeSection(sections, "network", "offline");
    EXPECT_EQ(sections["remote_config"], nlohmann::json::parse(R"({"a":1,"b":3,"c":4})"));
    EXPECT_EQ(sections["network"], "offline");
}

// The clock's start: local text with or without an offset, or unix seconds.
struct ClockCase {
    const char* text;
    // The instant in UTC seconds, that is, the local time in the text minus the offset.
    std::int64_t unix;
    // In seconds, positive east of UTC; 0 when the text gives no offset.
    std::int64_t offset;
};

TEST(ClockStart, DefaultIsNineOnNewYearsDay2026) {
    // 1767225600 is midnight UTC on that day, and nine hours add 32400, which gives 1767258000.
    EXPECT_EQ(parkour::app::defaultClockStart(), (parkour::app::ClockStart{1767258000, 0}));
}

TEST(ClockStart, IsoTextGivesTheInstantAndOffset) {
    // Six rows spell the same instant in different ways. 11:00 at +02:00 is 09:00 UTC with offset
    // 2 * 3600 = 7200, and 03:30 at -0530 is also 09:00 UTC with offset -(5 * 3600 + 30 * 60) =
    // -19800. The separator may be a space, the seconds may be left out, and the offset's colon is
    // optional. The last two rows cover a leap day and the epoch itself.
    const ClockCase cases[] = {
        {"2026-01-01T09:00:00", 1767258000, 0},
        {"2026-01-01 09:00:00", 1767258000, 0},
        {"2026-01-01T09:00", 1767258000, 0},
        {"2026-01-01T09:00:00Z", 1767258000, 0},
        {"2026-01-01T11:00:00+02:00", 1767258000, 7200},
        {"2026-01-01T03:30:00-0530", 1767258000, -19800},
        {"2024-02-29T00:00:00", 1709164800, 0},
        {"1970-01-01T00:00:00", 0, 0},
    };
    for (const auto& c : cases) {
        auto r = parkour::app::parseIsoDateTime(c.text);
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message;
        EXPECT_EQ(r.value().unixSeconds, c.unix) << c.text;
        EXPECT_EQ(r.value().utcOffsetSeconds, c.offset) << c.text;
    }
    // One reason for refusal each: 29 February in a common year, month 13, hour 24, a date without
    // a time, an offset that is too large, a trailing space, and a two-digit year.
    for (const char* bad : {"2025-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01T24:00:00", "2026-01-01",
                            "2026-01-01T09:00:00+15:00", "2026-01-01T09:00:00 ", "26-01-01T09:00:00"})
        EXPECT_FALSE(parkour::app::parseIsoDateTime(bad).ok()) << bad;
}

TEST(ClockStart, UnixSecondsAreUtc) {
    // A bare number carries no offset, so it comes back with offset 0.
    auto r = parkour::app::clockStartFromJson(1767258000);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), (parkour::app::ClockStart{1767258000, 0}));
    // Beyond the largest signed 64-bit value, about 9.22e18, so it has to be refused before any
    // conversion to an integer.
    EXPECT_FALSE(parkour::app::clockStartFromJson(1e20).ok());
    // 2 to the 63rd is one more than the signed 64-bit maximum, yet it fits the unsigned type in
    // which JSON holds it. Cast to signed it would turn negative, so the range must be checked
    // first. The shift is done on an unsigned 64-bit value because a plain int is too narrow for
    // it.
    EXPECT_FALSE(parkour::app::clockStartFromJson(nlohmann::json(std::uint64_t(1) << 63)).ok());
}

}  // namespace
