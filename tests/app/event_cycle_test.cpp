// Scene event lists that call back into themselves, directly or round a cycle
// of objects, are refused with a warning instead of running until the stack
// gives out; the run goes on and ends as usual.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run_fixture.hpp"

namespace app_test {
namespace {

// Four ways for an event list to come back to itself. Self presses its own button; A presses B,
// which presses A; Switch is a toggle whose change handler presses it again; and Name is an input
// field whose change handler sets its own text.
constexpr const char* kCycles = R"({
  "name": "First",
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Self", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "Canvas/Self", "component": "Button", "method": "Press"}]}]},
      {"name": "A", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "Canvas/B", "component": "Button", "method": "Press"}]}]},
      {"name": "B", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "Canvas/A", "component": "Button", "method": "Press"}]}]},
      {"name": "Switch", "components": [{"type": "RectTransform"},
        {"type": "Toggle", "onValueChanged": [{"target": "Canvas/Switch", "component": "Toggle", "method": "Press"}]}]},
      {"name": "Name", "components": [{"type": "RectTransform"},
        {"type": "InputField", "onValueChanged": [
          {"target": "Canvas/Name", "component": "InputField", "method": "SetText", "arg": "again"}]}]}
    ]}
  ]
})";

TEST_F(HeadlessRunTest, EventListsThatReenterThemselvesAreRefusedAndTheRunGoesOn) {
    // Written as the scene the run starts in, so the scenarios need no load step.
    writeFile(root() / "scenes" / "first.json", kCycles);
    struct Case {
        const char* step;
        const char* warning;
    };
    // In the A and B case, A's list presses B, and B's list presses A while A's list is still
    // running. The refusal therefore comes at A, and the warning names A, not B.
    for (const Case& c : {
             Case{R"({"click": "Canvas/Self"})", R"(event list "Canvas/Self" Button.onClick is already running)"},
             Case{R"({"click": "Canvas/A"})", R"(event list "Canvas/A" Button.onClick is already running)"},
             Case{R"({"call": {"object": "Canvas/Switch", "component": "Toggle", "method": "Press"}})",
                  R"(event list "Canvas/Switch" Toggle.onValueChanged is already running)"},
             Case{R"({"type": {"object": "Canvas/Name", "text": "x"}})",
                  R"(event list "Canvas/Name" InputField.onValueChanged is already running)"},
         }) {
        SCOPED_TRACE(c.step);
        // The step sits between two runs, so the second one shows that frames go on after the
        // refusal.
        auto r = run(std::string(R"({"steps": [{"run": 0.1}, )") + c.step + R"(, {"run": 0.1}]})");
        EXPECT_EQ(r.outcome.exitCode, 0) << r.err;
        EXPECT_EQ(r.outcome.journal.back()["status"], "ok");
        // 0.1 s + 0.1 s at 60 frames per second is 12 frames; the step between them adds none.
        EXPECT_EQ(frameOf(r.outcome.journal.back()), 12) << "the frames after the step still ran";
        std::vector<std::string> warnings;
        for (const auto& l : linesOf(r.outcome, "log"))
            if (l["level"] == "warning") warnings.push_back(l["text"]);
        // Contains allows other warnings beside the expected one, so this does not check how many
        // there were.
        EXPECT_THAT(warnings, ::testing::Contains(::testing::HasSubstr(c.warning)));
    }
}

}  // namespace
}  // namespace app_test
