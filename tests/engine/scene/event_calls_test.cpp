// Event lists authored in a scene: persistent calls with no argument, a static
// one or the event's own, and what happens when a target goes away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_types.hpp"

namespace scene_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class EventCallTest : public SceneTest {
protected:
    void SetUp() override {
        Status s = load("test/scenes/level.json");
        ASSERT_TRUE(s) << s.error().message;
        button = component<Fader>("Canvas/Button");
        win = world.find("Canvas/WinPanel")->getComponent<WinPanel>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(win, nullptr);
    }
    Fader* button = nullptr;
    WinPanel* win = nullptr;
};

TEST_F(EventCallTest, PersistentCallsRunInOrderWithTheirArguments) {
    ASSERT_EQ(button->onDone.persistent.size(), 2u);
    EXPECT_EQ(button->onDone.persistent[0].target.get(), world.find("Canvas/WinPanel"));
    EXPECT_EQ(button->onDone.persistent[0].targetPath, "Canvas/WinPanel");

    button->onDone.invoke();
    EXPECT_EQ(win->level, 1);
    EXPECT_EQ(win->count, 3) << "the static argument; found by its base type name";
    EXPECT_THAT(errors, IsEmpty()) << "an inactive target is still called";
}

TEST_F(EventCallTest, DynamicCallsGetTheEventsOwnArgument) {
    button->onValue.invoke(42);
    EXPECT_EQ(win->count, 42);

    // Two siblings share a name: the event's own object must reach the
    // method, not the first of that name.
    GameObject* second = world.find("Canvas")->children()[3];
    ASSERT_EQ(second->tag(), "Second");
    button->onHit.invoke(second);
    EXPECT_EQ(component<Panel>("Canvas")->grabbed, second);
    button->onHit.invoke(nullptr);
    EXPECT_EQ(component<Panel>("Canvas")->grabbed, nullptr);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(EventCallTest, AnEventsObjectNeverReachesAnObjectMadeInItsPlace) {
    // A kept event argument names its object by id; once that object is gone
    // a new one with the same path (often in the same memory) must not get it.
    GameObject* canvas = world.find("Canvas");
    GameObject* old = world.createObject("Target", canvas);
    nlohmann::json arg = detail::toEventArgument(old);
    world.destroy(old);
    world.frame(0.02);
    GameObject* replacement = world.createObject("Target", canvas);
    Panel* panel = component<Panel>("Canvas");
    Status s = world.types().invoke(*panel, "Grab", nlohmann::json::array({arg}));
    ASSERT_FALSE(s);
    EXPECT_THAT(s.error().message, HasSubstr("\"Canvas/Target\" is gone"));
    EXPECT_NE(panel->grabbed, replacement);

    s = world.types().invoke(*panel, "Grab", nlohmann::json::array({detail::toEventArgument(replacement)}));
    ASSERT_TRUE(s) << s.error().message;
    EXPECT_EQ(panel->grabbed, replacement);
}

TEST_F(EventCallTest, RunTimeListenersRunAfterPersistentCalls) {
    std::vector<int> seen;
    button->onDone.addListener([&] { seen.push_back(win->level); });
    button->onDone.invoke();
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(EventCallTest, ADestroyedTargetIsSkippedQuietly) {
    world.destroy(world.find("Canvas/WinPanel"));
    button->onDone.invoke();  // destroyed this frame, not yet gone
    world.frame(0.02);
    ASSERT_EQ(world.find("Canvas/WinPanel"), nullptr);
    button->onDone.invoke();
    button->onValue.invoke(5);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(EventCallTest, CallsThatFailAtRunTimeAreLoggedNotThrown) {
    GameObject* canvas = world.find("Canvas");
    Panel* panel = canvas->getComponent<Panel>();
    auto call = [&](std::string component, std::string method, std::optional<nlohmann::json> arg) {
        EventList e;
        PersistentCall pc;
        pc.target = canvas->handle();
        pc.targetPath = "Canvas";
        pc.component = std::move(component);
        pc.method = std::move(method);
        pc.argument = std::move(arg);
        e.persistent.push_back(pc);
        errors.clear();
        EXPECT_NO_THROW(e.invoke());
        return errors.empty() ? std::string() : errors.front();
    };
    EXPECT_THAT(call("Panel", "Fail", std::nullopt), HasSubstr("Panel.Fail: the panel is locked"));
    EXPECT_THAT(call("Recorder", "Ping", std::nullopt), HasSubstr("\"Canvas\""));
    EXPECT_THAT(call("Recorder", "Ping", std::nullopt), HasSubstr("has no Recorder component"));
    EXPECT_THAT(call("Panel", "SetCount", nlohmann::json("x")), HasSubstr("expected an integer"));
    EXPECT_THAT(call("Panel", "Gone", std::nullopt), HasSubstr("has no method \"Gone\""));
    EXPECT_EQ(call("Panel", "SetCount", nlohmann::json(9)), "");
    EXPECT_EQ(panel->count, 9);
}

}  // namespace
}  // namespace scene_test
