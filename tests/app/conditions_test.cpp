// What a scenario can check: expect and run_until conditions against the
// test game, the messages a failed check gives, and the names the runner
// refuses before any frame runs.

#include "run_fixture.hpp"

namespace app_test {
namespace {

using parkour::app::RunStatus;

// One row of the table below. Rows that hold leave seen empty, because the loop goes on before
// reading it.
struct Check {
    const char* name;
    const char* condition;
    bool holds;
    const char* seen;  // in the message when it does not hold
};

// After one frame: Canvas/Play and Name usable, Locked not, Panel hidden,
// the probe's speed 0.7 (a float) and the store holding Coins 5 and Volume 0.7.
TEST_F(HeadlessRunTest, ExpectChecksOnceAndSaysWhatItSaw) {
    // Each kind of condition appears both holding and failing. Canvas/Panel is hidden, yet its
    // text can be read, so "text" does not depend on the object being active. The stored 5 does
    // not equal the string "5": types count. A failing "all" names the first condition that fails,
    // while a failing "any" gives the reason for each, joined by "; ".
    const Check checks[] = {
        {"scene", R"({"scene": "First"})", true, ""},
        {"scene_other", R"({"scene": "Second"})", false, "the active scene is \"First\""},
        {"text_equals", R"({"text": "Canvas/Panel", "equals": "Hello"})", true, ""},
        {"text_contains", R"({"text": "Canvas/Panel", "contains": "ell"})", true, ""},
        {"text_differs", R"({"text": "Canvas/Panel", "equals": "Bye"})", false, "the text is \"Hello\""},
        {"text_of_a_field", R"({"text": "Canvas/Name", "equals": ""})", true, ""},
        {"text_no_label", R"({"text": "Logic", "equals": ""})", false, "no Text or InputField"},
        {"text_missing", R"({"text": "Canvas/Nope", "equals": ""})", false, "no such object"},
        {"interactable", R"({"interactable": "Canvas/Play"})", true, ""},
        {"interactable_locked", R"({"interactable": "Canvas/Locked"})", false, "not interactable"},
        {"interactable_plain", R"({"interactable": "Logic"})", false, "has no Button"},
        {"value_float", R"({"value": {"component": "Probe", "field": "speed"}, "equals": 0.7})", true, ""},
        {"value_on_object", R"({"value": {"component": "Text", "object": "Canvas/Panel", "field": "text"}, "equals": "Hello"})",
         true, ""},
        {"value_differs", R"({"value": {"component": "Probe", "field": "sayAfter"}, "equals": 2})", false,
         "the field is 0.5"},
        {"value_no_object", R"({"value": {"component": "Text", "object": "Gone", "field": "text"}, "equals": ""})", false,
         "no object \"Gone\""},
        {"prefs_int", R"({"prefs": "Coins", "equals": 5})", true, ""},
        {"prefs_float", R"({"prefs": "Volume", "equals": 0.7})", true, ""},
        {"prefs_wrong", R"({"prefs": "Coins", "equals": 6})", false, "the key holds 5"},
        {"prefs_type", R"({"prefs": "Coins", "equals": "5"})", false, "the key holds 5"},
        {"prefs_absent", R"({"prefs": "Nope", "equals": 1})", false, "the key is not set"},
        {"not", R"({"not": {"active": "Canvas/Panel"}})", true, ""},
        {"not_fails", R"({"not": {"scene": "First"}})", false, "{\"scene\":\"First\"} holds"},
        {"all", R"({"all": [{"scene": "First"}, {"interactable": "Canvas/Play"}]})", true, ""},
        {"all_names_the_first_failing",
         R"({"all": [{"scene": "First"}, {"active": "Canvas/Panel"}, {"scene": "X"}]})", false,
         "{\"active\":\"Canvas/Panel\"}: the object is inactive"},
        {"any", R"({"any": [{"scene": "X"}, {"prefs": "Coins", "equals": 5}]})", true, ""},
        {"any_lists_each", R"({"any": [{"scene": "X"}, {"active": "Canvas/Nope"}]})", false,
         "the active scene is \"First\"; {\"active\":\"Canvas/Nope\"}: no such object"},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.name);
        // The condition is pasted in as raw JSON. The run step is step 0, so the expect is step 1
        // in the message. At 60 frames per second 0.02 s is 1.2 frames, hence the single frame.
        auto r = run(std::string(R"({"prefs": {"Coins": 5, "Volume": 0.7}, "steps": [{"run": 0.02}, {"expect": )") +
                     c.condition + "}]}");
        if (c.holds) {
            EXPECT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
            // A condition that holds leaves no message to check.
            continue;
        }
        EXPECT_EQ(r.outcome.exitCode, 3);
        // The same result is read in three places, the exit code, the status and the journal's
        // last line, because the code alone cannot tell a failed expect from a timeout: both are
        // 3.
        EXPECT_EQ(r.outcome.status, RunStatus::ExpectFailed);
        EXPECT_EQ(r.outcome.journal.back()["status"], "expect_failed");
        const std::string& m = r.outcome.message;
        EXPECT_NE(m.find("step 1 (\"expect\")"), std::string::npos) << m;
        EXPECT_NE(m.find(c.seen), std::string::npos) << m;
    }
}

TEST_F(HeadlessRunTest, RunUntilWaitsForACompositeCondition) {
    // The click shows the panel at once; the probe speaks at 0.5 s.
    auto r = run(R"({"steps": [
        {"click": "Canvas/Play"},
        {"run_until": {"all": [{"text": "Canvas/Panel", "equals": "Hello"}, {"log": "half a second"}]}, "timeout": 2},
        {"type": {"object": "Canvas/Name", "text": "Ann"}},
        {"run_until": {"text": "Canvas/Echo", "equals": "Ann"}, "timeout": 0.1},
        {"expect": {"not": {"log": "half a second"}}}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
    EXPECT_NEAR(linesOf(r.outcome, "step").at(1)["frame"].get<double>(), 30, 1)
        << "the wait ends on the frame the probe speaks in, half a second in";
}

TEST_F(HeadlessRunTest, TimeoutAndFailedStepHaveTheirOwnStatusAndCode) {
    // Canvas/Locked stays unusable, so the wait runs its full 0.1 s. The message must still give
    // the reason the condition did not hold, not just that time ran out.
    auto timeout = run(R"({"steps": [{"run_until": {"interactable": "Canvas/Locked"}, "timeout": 0.1}]})");
    EXPECT_EQ(timeout.outcome.exitCode, 3);
    EXPECT_EQ(timeout.outcome.journal.back()["status"], "timeout");
    EXPECT_NE(timeout.outcome.message.find("not interactable"), std::string::npos) << timeout.outcome.message;
    // A click is an action, not a check, so being unable to do it is exit 5 and not 3.
    auto failed = run(R"({"steps": [{"click": "Canvas/Locked"}]})");
    EXPECT_EQ(failed.outcome.exitCode, 5);
    EXPECT_EQ(failed.outcome.journal.back()["status"], "step_failed");
}

TEST_F(HeadlessRunTest, UnknownNamesAreRefusedBeforeAnyFrame) {
    struct Bad {
        const char* name;
        const char* step;
        // Every one of these must appear in the same message.
        std::vector<std::string> mentions;
    };
    // A wrong method or field name must be answered with names that do exist, such as "Roll" for
    // "Fly" or "speed" for "sped". The SaveData rows cover static calls, which take no object, and
    // the last row hides the bad field inside a "not", so nested conditions must be checked too.
    const Bad cases[] = {
        {"call_type", R"({"call": {"component": "Teleporter", "method": "Go"}})",
         {"step 1 (\"call\")", "\"Teleporter\"", "\"Probe\"", "--list-types"}},
        {"call_method", R"({"call": {"object": "Logic", "component": "Probe", "method": "Fly"}})",
         {"Probe has no method \"Fly\"", "\"Roll\"", "\"Warn\""}},
        {"call_arg_count", R"({"call": {"component": "Probe", "method": "Warn", "args": []}})",
         {"Probe.Warn takes 1 argument(s), not 0"}},
        {"call_arg_type", R"({"call": {"component": "Probe", "method": "Keep", "args": ["lots"]}})",
         {"argument 1 of Probe.Keep"}},
        {"static_method", R"({"call": {"component": "SaveData", "method": "Gold", "args": [1]}})",
         {"SaveData has no method \"Gold\"", "\"Coins\""}},
        {"static_args", R"({"call": {"component": "SaveData", "method": "Coins", "args": ["a"]}})",
         {"argument 1 of SaveData.Coins must be int"}},
        {"static_object", R"({"call": {"object": "Logic", "component": "SaveData", "method": "Coins", "args": [1]}})",
         {"leave out \"object\""}},
        {"value_type", R"({"expect": {"value": {"component": "Probes", "field": "speed"}, "equals": 1}})",
         {"step 1 (\"expect\")", "\"Probes\""}},
        {"value_field", R"({"run_until": {"not": {"value": {"component": "Probe", "field": "sped"}, "equals": 1}}, "timeout": 1})",
         {"step 1 (\"run_until\")", "Probe has no field \"sped\"", "\"speed\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good run step comes first on purpose of the check: were names looked up only when
        // their step is reached, a second of frames would have run before the refusal. It also
        // makes the bad step number 1.
        auto r = run(std::string(R"({"steps": [{"run": 1}, )") + c.step + "]}");
        EXPECT_EQ(r.outcome.exitCode, 2);
        EXPECT_EQ(r.outcome.status, RunStatus::Invalid);
        for (const auto& m : c.mentions) EXPECT_NE(r.outcome.message.find(m), std::string::npos) << r.outcome.message;
        // A scene line in the journal would mean that a scene had been loaded before the names
        // were checked.
        EXPECT_TRUE(linesOf(r.outcome, "scene").empty()) << "nothing ran";
        // Even a refused run closes its journal with a status line, so a reader of the journal
        // alone can see why it is short.
        EXPECT_EQ(r.outcome.journal.back()["status"], "invalid");
    }
}

}  // namespace
}  // namespace app_test
