// Registry behaviour that scene files, Invoke and event lists all rely on:
// names, bases, factories, calling methods by name and reading fields back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_types.hpp"

namespace scene_test {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::json;

// Gives each test one object with the derived component and one with only the base, so lookups can
// be checked in both directions. The base fixture's constructor has already registered the types
// by the time these components are added.
class RegistryTest : public SceneTest {
protected:
    RegistryTest() {
        obj = world.createObject("Canvas");
        other = world.createObject("Other");
        win = obj->addComponent<WinPanel>();
        panel = other->addComponent<Panel>();
    }
    TypeRegistry& types() { return world.types(); }

    GameObject* obj;
    GameObject* other;
    // The world owns what these pointers refer to; once a test destroys win, the pointer must not
    // be followed.
    WinPanel* win;
    Panel* panel;
};

TEST_F(RegistryTest, NamesComeFromRegistrationOrTheCppType) {
    EXPECT_EQ(types().nameOf(*win), "WinPanel");
    EXPECT_EQ(win->typeName(), "WinPanel");
    // Unlisted has no registered name, so the expected one is the C++ type name with its
    // namespace.
    auto* u = obj->addComponent<Unlisted>();
    EXPECT_EQ(types().nameOf(*u), "scene_test::Unlisted");
}

TEST_F(RegistryTest, FindComponentMatchesTheNameOrADerivedType) {
    EXPECT_EQ(types().findComponent(*obj, "WinPanel"), win);
    EXPECT_EQ(types().findComponent(*obj, "Panel"), win) << "a WinPanel is a Panel";
    EXPECT_EQ(types().findComponent(*other, "WinPanel"), nullptr) << "a Panel is not a WinPanel";
    EXPECT_EQ(types().findComponent(*obj, "Nope"), nullptr);

    // No frame runs between the destroy and the lookup, so the component has to be hidden at once
    // and not at some later cleanup.
    world.destroy(win);
    EXPECT_EQ(types().findComponent(*obj, "Panel"), nullptr) << "a destroyed component is not found";
}

TEST_F(RegistryTest, DerivedTypesInheritFieldsAndMethodsOfTheirBase) {
    // WinPanel was registered before Panel, so this also shows that inherited members are found
    // when the base arrives later.
    const TypeInfo* t = types().find("WinPanel");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->field("title"), nullptr);
    EXPECT_NE(t->method("SetCount"), nullptr);
    EXPECT_TRUE(t->derivesFrom(*types().find("Panel")));
    EXPECT_FALSE(types().find("Panel")->derivesFrom(*t));
}

TEST_F(RegistryTest, CreateMakesTheRegisteredType) {
    auto c = types().create("WinPanel");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(dynamic_cast<WinPanel*>(c.get()), nullptr);
    // An unknown name gives null and does not throw, unlike the registration mistakes in the next
    // test.
    EXPECT_EQ(types().create("Nope"), nullptr);
}

TEST_F(RegistryTest, RegistrationMistakesThrow) {
    // The first call reuses a name that belongs to another type; the second gives an already
    // registered type a new name.
    EXPECT_THROW(types().component<Unlisted>("Panel"), std::logic_error);
    EXPECT_THROW(types().component<Panel>("Panel2"), std::logic_error);
    // It is the name "enabled" that is refused, not the member: the same member is accepted as
    // "flag" just below.
    EXPECT_THROW(types().component<Panel>("Panel").field("enabled", &Panel::flag), std::logic_error);
    EXPECT_NO_THROW(types().component<Panel>("Panel").field("flag", &Panel::flag)) << "reopening adds to the type";
    EXPECT_NE(types().find("Panel")->field("flag"), nullptr);
}

TEST_F(RegistryTest, MethodsBindEachParameterType) {
    EXPECT_TRUE(types().invoke(*win, "Show", json::array()));
    EXPECT_TRUE(types().invoke(*win, "Show", nullptr)) << "null counts as no arguments";
    // Both calls above ran: one with an empty array, one with null.
    EXPECT_EQ(win->shown, 2);
    EXPECT_TRUE(types().invoke(*win, "SetCount", json::array({7})));
    EXPECT_EQ(win->count, 7);
    EXPECT_TRUE(types().invoke(*win, "SetCount", json::array({8.0}))) << "an integral float is an int";
    EXPECT_EQ(win->count, 8);
    EXPECT_TRUE(types().invoke(*win, "SetName", json::array({"cop"})));
    EXPECT_EQ(win->lastName, "cop");
    // A JSON integer is accepted for a float parameter.
    EXPECT_TRUE(types().invoke(*win, "SetScale", json::array({2})));
    EXPECT_FLOAT_EQ(win->scale, 2.0f);
    EXPECT_TRUE(types().invoke(*win, "SetWeight", json::array({0.125})));
    EXPECT_DOUBLE_EQ(win->weight, 0.125);
    EXPECT_TRUE(types().invoke(*win, "SetFlag", json::array({true})));
    EXPECT_TRUE(win->flag);
    // A string given for an object parameter is looked up as an object's path; JSON null, further
    // down, becomes a null pointer.
    EXPECT_TRUE(types().invoke(*win, "Grab", json::array({"Other"})));
    EXPECT_EQ(win->grabbed, other);
    EXPECT_TRUE(types().invoke(*win, "Grab", json::array({nullptr})));
    EXPECT_EQ(win->grabbed, nullptr);
    EXPECT_TRUE(types().invoke(*win, "Hold", json::array({"Other"})));
    EXPECT_EQ(win->held.get(), other);
    // The path names only the object, and the Panel on it is picked. The object form below names
    // the component type as well, and its WinPanel result is accepted for a Panel* parameter.
    EXPECT_TRUE(types().invoke(*win, "Pick", json::array({"Other"})));
    EXPECT_EQ(win->picked, panel);
    EXPECT_TRUE(types().invoke(*win, "Pick", json::array({{{"object", "Canvas"}, {"component", "WinPanel"}}})));
    EXPECT_EQ(win->picked, win);
    EXPECT_TRUE(types().invoke(*win, "Peek", json::array())) << "a const method with a return value";
    EXPECT_TRUE(types().invoke(*win, "AddAll", json::array({1, 2, 3})));
    // SetCount left 8, and AddAll added 1 + 2 + 3 = 6, giving 14. Moving either call changes this
    // sum.
    EXPECT_EQ(win->count, 8 + 6);
}

// Each row is a call that must fail, with pieces of text that must all be in its message. The rows
// cover an unknown method, a wrong argument count, a wrong type, an integer too big for int
// (4294967296 is 2 to the power 32), objects that do not exist, errors returned by the method
// itself, and arguments that are not an array.
TEST_F(RegistryTest, CallErrorsNameTheTypeAndMethod) {
    struct Case {
        const char* method;
        json args;
        std::vector<std::string> fragments;
    } cases[] = {
        {"Explode", json::array(), {"WinPanel.Explode", "no method"}},
        {"SetCount", json::array(), {"WinPanel.SetCount", "1 argument (int)", "got 0"}},
        {"Show", json::array({1}), {"WinPanel.Show", "no argument", "got 1"}},
        {"SetCount", json::array({"x"}), {"WinPanel.SetCount", "argument 1", "expected an integer, got \"x\""}},
        {"SetCount", json::array({2.5}), {"WinPanel.SetCount", "expected an integer"}},
        {"SetCount", json::array({4294967296LL}), {"fits an int"}},
        {"SetFlag", json::array({1}), {"WinPanel.SetFlag", "expected true or false"}},
        {"Grab", json::array({"Nowhere/At/All"}), {"WinPanel.Grab", "no object \"Nowhere/At/All\""}},
        {"Pick", json::array({"Canvas/Nothing"}), {"WinPanel.Pick", "no object"}},
        {"Fail", json::array(), {"WinPanel.Fail", "the panel is locked"}},
        {"AddAll", json::array({"a"}), {"WinPanel.AddAll", "AddAll takes integers"}},
        {"Show", json::object(), {"WinPanel.Show", "must be a JSON array"}},
    };
    // The assertion ends the test at the first call that succeeds, since there would be no error
    // to read; a missing fragment only marks a failure and the loop goes on.
    for (const auto& c : cases) {
        Status s = types().invoke(*win, c.method, c.args);
        ASSERT_FALSE(s) << c.method << " " << c.args.dump();
        for (const auto& f : c.fragments) EXPECT_THAT(s.error().message, HasSubstr(f)) << c.method << " " << c.args.dump();
    }
    // Unlisted has no registered base either, so the complaint is about the type and not about the
    // method "Show".
    auto* u = obj->addComponent<Unlisted>();
    Status s = types().invoke(*u, "Show", json::array());
    ASSERT_FALSE(s);
    EXPECT_THAT(s.error().message, HasSubstr("Unlisted"));
    EXPECT_THAT(s.error().message, HasSubstr("not registered"));
}

TEST_F(RegistryTest, AnUnregisteredSubclassUsesItsRegisteredBase) {
    // Declared inside the test and never registered. The lookup must settle on the nearest
    // registered base, WinPanel, and not go on to Panel, which has no CompleteLevel.
    struct LocalPanel : WinPanel {};
    auto* lp = obj->addComponent<LocalPanel>();
    EXPECT_TRUE(types().invoke(*lp, "CompleteLevel", json::array()));
    EXPECT_EQ(lp->level, 1);
    EXPECT_EQ(types().typeOf(*lp), types().find("WinPanel"));
}

TEST_F(RegistryTest, InvokeByNameRunsOnTheNextFrame) {
    // Even with a delay of 0 the call is queued: shown stays 0 until a frame has run.
    win->invoke("Show", 0);
    EXPECT_EQ(win->shown, 0);
    world.frame(0.02);
    EXPECT_EQ(win->shown, 1);
}

}  // namespace
}  // namespace scene_test
