// A component's "active and enabled" follows every change of its object's
// place and state: activation of it or an ancestor, a new parent, being built
// by a loader. The frame's passes read it from the component alone, so each
// of those changes must reach the component.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/frame.hpp"

#include "engine/world/world.hpp"

namespace engine::test {
namespace {

using test_support::kFrame;

// Counts update calls, so a test can tell whether the frame really ran the component and not just
// what its flag says.
struct Counter : Component {
    int updates = 0;
    void update() override { ++updates; }
};

struct Case {
    const char* name;
    // Makes the scene and returns the component; `expected` is whether it then runs.
    std::function<Counter*(World&)> make;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"ParentDeactivated",
     [](World& w) {
         auto* p = w.createObject("P");
         auto* c = w.createObject("C", p)->addComponent<Counter>();
         // The component's own object stays active; the change has to travel down from the parent.
         p->setActive(false);
         return c;
     },
     false},
    {"GrandparentReactivated",
     [](World& w) {
         auto* g = w.createObject("G");
         auto* p = w.createObject("P", g);
         auto* c = w.createObject("C", p)->addComponent<Counter>();
         g->setActive(false);
         // Switching off and on again two levels up must restore the component, since nothing
         // below was deactivated in its own right.
         g->setActive(true);
         return c;
     },
     true},
    {"MovedUnderAnInactiveParent",
     [](World& w) {
         auto* off = w.createObject("Off");
         off->setActive(false);
         auto* o = w.createObject("O");
         auto* c = o->addComponent<Counter>();
         // No setActive call touches this object after the component is added, so the move alone
         // has to switch it off.
         o->setParent(off);
         return c;
     },
     false},
    {"MovedBackFromAnInactiveParent",
     [](World& w) {
         auto* off = w.createObject("Off");
         off->setActive(false);
         auto* o = w.createObject("O", off);
         auto* c = o->addComponent<Counter>();
         // A null parent makes the object a root, free of the inactive one above it.
         o->setParent(nullptr);
         return c;
     },
     true},
    {"AddedToAnInactiveObjectThenActivated",
     [](World& w) {
         auto* o = w.createObject("O");
         o->setActive(false);
         auto* c = o->addComponent<Counter>();
         o->setActive(true);
         return c;
     },
     true},
    {"StillBeingBuilt",
     [](World& w) {
         // Building objects stay dormant until activateBuilt, so the component must not run even
         // though no object was deactivated.
         auto* root = w.createBuildingObject("Root", nullptr, 0);
         return w.createBuildingObject("Child", root, 0)->addComponent<Counter>();
     },
     false},
    {"BuiltAndActivated",
     [](World& w) {
         auto* root = w.createBuildingObject("Root", nullptr, 0);
         auto* c = w.createBuildingObject("Child", root, 0)->addComponent<Counter>();
         // Only the root is passed; the child and its component have to be reached through it.
         w.activateBuilt({root});
         return c;
     },
     true},
    {"BuiltUnderAnInactiveRoot",
     [](World& w) {
         auto* root = w.createBuildingObject("Root", nullptr, 0);
         auto* c = w.createBuildingObject("Child", root, 0)->addComponent<Counter>();
         // Set before activation, so activateBuilt must respect the root's own inactive state and
         // not wake the tree below it.
         root->setActive(false);
         w.activateBuilt({root});
         return c;
     },
     false},
};

class ActiveState : public ::testing::TestWithParam<Case> {};

// Test names may hold only letters, digits and underscores and must be unique, which the names in
// the table have to keep to.
INSTANTIATE_TEST_SUITE_P(Cases, ActiveState, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ActiveState, TheComponentRunsExactlyWhenItsObjectIsLive) {
    World w;
    w.logger().setStderr(false);
    Counter* c = GetParam().make(w);
    EXPECT_EQ(c->isActiveAndEnabled(), GetParam().expected);
    for (int i = 0; i < 3; ++i) w.frame(kFrame);
    // Compares whether any update happened, not how many, so the test does not depend on the frame
    // in which a component first runs. Checking both the flag and the count catches a flag that is
    // right but does not reach the frame's passes.
    EXPECT_EQ(c->updates > 0, GetParam().expected) << c->updates << " updates";
}

}  // namespace
}  // namespace engine::test
