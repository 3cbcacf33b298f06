// One path rule for every lookup: world.find, findChild and the splitter
// scene files use agree on names, empty segments and destroyed objects.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object_path.hpp"
#include "engine/world/world.hpp"
#include "support/frame.hpp"

namespace {

using engine::GameObject;
using engine::World;

TEST(ObjectPath, OneRuleForEveryLookup) {
    World world;
    GameObject* a1 = world.createObject("A");
    GameObject* b1 = world.createObject("B", a1);
    world.createObject("C", b1);
    GameObject* b2 = world.createObject("B", a1);
    world.createObject("D", b2);
    GameObject* a2 = world.createObject("A");
    world.createObject("E", a2);
    GameObject* gone = world.createObject("Gone", a1);
    world.destroy(gone);
    world.frame(test_support::kFrame);

    struct Case {
        const char* path;
        const char* found;  // the found object's path, or nullptr
        bool wellFormed = true;
    };
    const Case cases[] = {
        {"A", "A"},
        {"A/B", "A/B"},
        {"A/B/C", "A/B/C"},
        {"A/B/D", nullptr},  // the first "B" is taken, not searched past
        {"A/E", "A/E"},      // every root of the name is tried in turn
        {"A/Gone", nullptr},
        {"", nullptr, false},
        {"/", nullptr, false},
        {"/A", nullptr, false},
        {"A/", nullptr, false},
        {"A//B", nullptr, false},
        {"A/B/", nullptr, false},
        {"Z", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("path \"") + c.path + "\"");
        GameObject* o = world.find(c.path);
        if (c.found) {
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->path(), c.found);
        } else {
            EXPECT_EQ(o, nullptr);
        }
        EXPECT_EQ(engine::splitObjectPath(c.path).has_value(), c.wellFormed);
    }

    // Below an object the same rule holds; a path never names the object itself.
    EXPECT_EQ(a1->findChild("B/C"), b1->children().front());
    for (const char* bad : {"", "/B", "B/", "B//C", "Gone"}) EXPECT_EQ(a1->findChild(bad), nullptr) << bad;
}

}  // namespace
