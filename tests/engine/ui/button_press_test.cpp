// A tap on a button lands only when a player could actually hit it; when it
// does not, the error says which button and why, so a QA script's failure
// reads on its own.

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/type_registry.hpp"
#include "engine/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

namespace engine::test {
namespace {

// Presses one button under many scene states and checks the verdict from three sides: the returned
// status, the number of clicks heard and canPress(). Each Refusal row holds a function that
// changes the MenuScreen scene and the words the error must contain. The parameterised test
// applies that change before it presses. The plain tests further down check the order in which
// scene calls and code listeners run, and that a button works again once its parent is switched
// back on.
struct Refusal {
    const char* name;
    std::function<void(MenuScreen&)> arrange;
    const char* reason;  // empty: the tap lands
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

// WithParamInterface is mixed in instead of deriving from TestWithParam, because MenuScreen is
// already a test fixture and a second Test base would clash.
class ButtonPress : public MenuScreen, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ButtonPress, LandsOrSaysWhyNot) {
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    // The row changes the scene after the listener is attached and before the press, so a click
    // counted below can only come from a tap that got through.
    GetParam().arrange(*this);

    Status s = button->press();
    // The reason is copied into a std::string, so a row with nothing to report must pass an empty
    // literal and not a null pointer.
    std::string reason = GetParam().reason;
    if (reason.empty()) {
        EXPECT_TRUE(s.ok()) << s.error().message;
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(button->canPress());
        return;
    }
    // ASSERT ends the test here when the press succeeds, since the checks below read s.error(),
    // which only a failed status has.
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->canPress());
    // The path and the reason are looked for as separate substrings, so the wording around them
    // can change without breaking the rows. The path is always the button's own, even when a
    // parent or a group is what refuses the tap.
    EXPECT_NE(s.error().message.find("'Canvas/Panel/Play'"), std::string::npos) << s.error().message;
    EXPECT_NE(s.error().message.find(reason), std::string::npos) << s.error().message;
}

// The lambda at the end makes each row's name part of the test name, so names must be unique and
// hold only letters, digits or underscores. A row with an empty reason expects the tap to land.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPress,
    ::testing::Values(
        Refusal{"Ready", [](MenuScreen&) {}, ""},
        Refusal{"InactiveParent", [](MenuScreen& m) { m.panel->setActive(false); }, "parent 'Canvas/Panel' is inactive"},
        Refusal{"InactiveRoot", [](MenuScreen& m) { m.canvas->setActive(false); }, "parent 'Canvas' is inactive"},
        Refusal{"InactiveSelf", [](MenuScreen& m) { m.play->setActive(false); }, "object is inactive"},
        Refusal{"DisabledComponent", [](MenuScreen& m) { m.button->setEnabled(false); },
                "Button component is disabled"},
        Refusal{"NotInteractable", [](MenuScreen& m) { m.button->interactable = false; }, "not interactable"},
        Refusal{"GroupNotInteractable",
                [](MenuScreen& m) { m.panel->addComponent<CanvasGroup>()->interactable = false; },
                "CanvasGroup on 'Canvas/Panel' is not interactable"},
        Refusal{"GroupOnRootBlocksNothing",
                [](MenuScreen& m) { m.canvas->addComponent<CanvasGroup>()->blocksRaycasts = false; },
                "CanvasGroup on 'Canvas' does not block raycasts"},
        Refusal{"GroupOnButtonItself",
                [](MenuScreen& m) { m.play->addComponent<CanvasGroup>()->interactable = false; },
                "CanvasGroup on 'Canvas/Panel/Play' is not interactable"},
        // A disabled group has no say.
        Refusal{"DisabledGroupIgnored",
                [](MenuScreen& m) {
                    auto* g = m.panel->addComponent<CanvasGroup>();
                    g->interactable = false;
                    // The flag is set to lock first and the component disabled after, so the tap
                    // can land only if disabled groups are left out of the check.
                    g->setEnabled(false);
                },
                ""},
        // A popup group that ignores its parents stays live under a locked screen...
        Refusal{"IgnoreParentGroups",
                [](MenuScreen& m) {
                    m.canvas->addComponent<CanvasGroup>()->interactable = false;
                    m.panel->addComponent<CanvasGroup>()->ignoreParentGroups = true;
                },
                ""},
        // ...but its own lock still counts.
        Refusal{"IgnoringGroupStillLocks",
                [](MenuScreen& m) {
                    auto* g = m.panel->addComponent<CanvasGroup>();
                    g->ignoreParentGroups = true;
                    g->blocksRaycasts = false;
                },
                "CanvasGroup on 'Canvas/Panel' does not block raycasts"},
        // Fading a screen out does not lock it; only the flags do.
        Refusal{"TransparentGroupStillTappable",
                [](MenuScreen& m) { m.panel->addComponent<CanvasGroup>()->alpha = 0.0f; }, ""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// What a scene's onClick entries call.
struct ClickLog : Component {
    std::string log;
    void hit() { log += "hit;"; }
    void add(int n) { log += "add" + std::to_string(n) + ";"; }
};

TEST_F(MenuScreen, TapRunsSceneCallsInOrderThenCodeListeners) {
    // Scene calls name their target type and method as strings, so both must be registered before
    // the press. The registered names are "Hit" and "Add", not the C++ names hit and add.
    world.types().component<ClickLog>("ClickLog").method("Hit", &ClickLog::hit).method("Add", &ClickLog::add);
    GameObject* scoreObject = world.createObject("Score");
    auto* score = scoreObject->addComponent<ClickLog>();
    // The 5 is the argument handed to Add, which logs "add5;". The Hit entry leaves it out because
    // hit() takes none.
    button->onClick.persistent.push_back(PersistentCall{scoreObject->handle(), "Score", "ClickLog", "Add", 5});
    button->onClick.persistent.push_back(PersistentCall{scoreObject->handle(), "Score", "ClickLog", "Hit"});
    // The listener writes to the same log as the scene calls, so one string comparison proves the
    // order across both kinds.
    button->onClick.addListener([&] { score->log += "listener;"; });

    ASSERT_TRUE(button->press().ok());
    EXPECT_EQ(score->log, "add5;hit;listener;");

    // A refused tap runs neither kind.
    button->interactable = false;
    EXPECT_FALSE(button->press().ok());
    EXPECT_EQ(score->log, "add5;hit;listener;");
}

TEST_F(MenuScreen, ReactivatedButtonTakesTapsAgain) {
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    panel->setActive(false);
    // The refused tap is dropped and not kept for later: after the panel comes back, one press
    // gives a count of 1, not 2.
    EXPECT_FALSE(button->press().ok());
    panel->setActive(true);
    EXPECT_TRUE(button->press().ok());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::test
