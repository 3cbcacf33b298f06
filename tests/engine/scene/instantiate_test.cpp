// New objects at run time from templates and from existing objects: where
// references inside the new tree point, and when callbacks run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/instantiate.hpp"
#include "test_types.hpp"

namespace scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn{1, 0, 0, 0};

// The callback list is read before a frame runs, so awake and enable must have happened inside
// instantiate(), the root ahead of its child. Start waits for the next frame.
TEST_F(SceneTest, ATemplateInstanceWakesInsideTheCallAndStartsLater) {
    auto r = instantiate(world, "test/templates/enemy.json", glm::vec3(1, 2, 3), kNoTurn);
    ASSERT_TRUE(r) << r.error().message;
    GameObject* enemy = r.value();
    EXPECT_THAT(callbacks, ElementsAre("enemy:awake", "enemy:enable", "gun:awake", "gun:enable"));
    EXPECT_EQ(enemy->transform().position(), glm::vec3(1, 2, 3));
    callbacks.clear();
    world.frame(0.02);
    EXPECT_THAT(callbacks, ElementsAre("enemy:start", "gun:start"));
}

// Both instances come from the same file and are checked only once both exist, so a reference that
// strayed into the other tree would be caught.
TEST_F(SceneTest, EachInstanceReferencesItsOwnParts) {
    auto a = instantiate(world, "test/templates/enemy.json", glm::vec3(0), kNoTurn);
    auto b = instantiate(world, "test/templates/enemy.json", glm::vec3(0), kNoTurn);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    for (GameObject* e : {a.value(), b.value()}) {
        GameObject* gun = e->findChild("Gun");
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(e->getComponent<Recorder>()->buddy.get(), gun);
        EXPECT_EQ(e->getComponent<Recorder>()->partner.get(), gun->getComponent<Recorder>());
        EXPECT_EQ(gun->getComponent<Fader>()->target.get(), e);
        // The gun's own event list calls its own recorder.
        gun->getComponent<Fader>()->onDone.invoke();
        // Exactly 1 for each gun: had the second gun's list called the first gun's recorder, the
        // second would still be at 0.
        EXPECT_EQ(gun->getComponent<Recorder>()->pings, 1);
    }
}

// The position argument is in world space even with a parent given: 1 in the world under a parent
// at 10 is -9 locally.
TEST_F(SceneTest, AnInstanceUnderAParentIsPlacedInWorldSpace) {
    GameObject* parent = world.createObject("Spawn");
    parent->transform().setPosition(glm::vec3(10, 0, 0));
    auto r = instantiate(world, "test/templates/enemy.json", glm::vec3(1, 0, 0), kNoTurn, parent);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value()->parent(), parent);
    EXPECT_EQ(r.value()->transform().localPosition(), glm::vec3(-9, 0, 0));
    EXPECT_EQ(world.find("Spawn/Enemy/Gun"), r.value()->findChild("Gun"));
}

TEST_F(SceneTest, TemplateFieldsInstantiateIncludingOneThatNamesItself) {
    ASSERT_TRUE(load("test/scenes/level.json"));
    // Here the template comes from a component's field instead of a path. The scene has already
    // loaded, so the field holds a reference that can be used as it is.
    auto fromField = instantiate(world, component<Fader>("Canvas/Splash")->spawn, glm::vec3(0), kNoTurn);
    ASSERT_TRUE(fromField) << fromField.error().message;
    EXPECT_EQ(fromField.value()->name(), "Enemy");

    auto spawner = instantiate(world, "test/templates/self_spawner.json", glm::vec3(0), kNoTurn);
    ASSERT_TRUE(spawner) << spawner.error().message;
    // This refers to a field inside the first instance's component, so that instance has to stay
    // alive while the second one is made from it.
    const TemplateRef& self = spawner.value()->getComponent<Fader>()->spawn;
    EXPECT_EQ(self.path, "test/templates/self_spawner.json");
    // A template that names itself in a field makes one instance per call; the field is followed
    // only when someone instantiates from it.
    auto again = instantiate(world, self, glm::vec3(0), kNoTurn);
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_EQ(again.value()->getComponent<Fader>()->label, "spawner");
}

TEST_F(SceneTest, ABrokenTemplateMakesNothing) {
    std::size_t before = world.objectCount();
    auto r = instantiate(world, "test/templates/broken.json", glm::vec3(0), kNoTurn);
    ASSERT_FALSE(r);
    // The location starts at the template's file and gives the object path inside the template, as
    // the fault is there and not in the caller.
    EXPECT_THAT(r.error().message,
                HasSubstr("test/templates/broken.json: object \"Broken/Part\", component \"Fader\", field \"count\""));
    EXPECT_EQ(world.objectCount(), before);
}

// Tests copies of live objects. The level is loaded and run for one frame, so its own start
// callbacks are over, and the list is cleared; what a test finds there comes from the copy.
class CopyTest : public SceneTest {
protected:
    void SetUp() override {
        Status s = load("test/scenes/level.json");
        ASSERT_TRUE(s) << s.error().message;
        world.frame(0.02);
        callbacks.clear();
    }
};

TEST_F(CopyTest, ReferencesInsideTheCopyPointIntoTheCopy) {
    GameObject* canvas = world.find("Canvas");
    component<Fader>("Canvas/Splash")->count = 99;  // changed at run time: the copy takes the current value
    auto r = instantiate(world, *canvas, glm::vec3(0, 5, 0), kNoTurn);
    ASSERT_TRUE(r) << r.error().message;
    GameObject* copy = r.value();
    ASSERT_NE(copy, canvas);
    EXPECT_EQ(copy->name(), "Canvas");
    EXPECT_EQ(copy->tag(), "MainCanvas");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform().position(), glm::vec3(0, 5, 0));

    GameObject* copyWin = copy->findChild("WinPanel");
    ASSERT_NE(copyWin, nullptr);
    EXPECT_FALSE(copyWin->activeSelf());
    Fader* f = copy->findChild("Splash")->getComponent<Fader>();
    EXPECT_EQ(f->count, 99);
    EXPECT_EQ(f->label, "splash");
    EXPECT_EQ(f->mode, FadeMode::EaseOut);
    // Assets are shared, not copied: both components hold the same sprite pointer.
    EXPECT_EQ(f->sprite, component<Fader>("Canvas/Splash")->sprite);
    // References to objects inside the copied tree move to their counterparts in the copy, for
    // objects and components alike.
    EXPECT_EQ(f->target.get(), copyWin);
    EXPECT_EQ(f->panel.get(), copyWin->getComponent<WinPanel>());
    ASSERT_EQ(f->points.size(), 3u);
    EXPECT_EQ(f->points[0].get(), copy);
    // Checked by child index, since two children are called "Same" and a lookup by name couldn't
    // tell whether the right one was matched.
    EXPECT_EQ(f->points[1].get(), copy->children()[2]);
    EXPECT_EQ(f->points[2].get(), world.find("Enemies/EnemyB/Gun")) << "outside the copied tree: unchanged";

    // The targets of event calls are moved to the copy too, so its button raises the level on its
    // own panel and leaves the source's at 0.
    copy->findChild("Button")->getComponent<Fader>()->onDone.invoke();
    EXPECT_EQ(copyWin->getComponent<WinPanel>()->level, 1);
    EXPECT_EQ(component<WinPanel>("Canvas/WinPanel")->level, 0) << "the original panel is not called";
    EXPECT_EQ(copy->getComponent<Panel>()->title, "root");
}

TEST_F(CopyTest, ACopyWakesInsideTheCallAndStartsLater) {
    GameObject* enemy = world.find("Enemies/EnemyA");
    // This form takes neither a place nor a parent: the copy keeps the local position but becomes
    // a root, although the source sits under "Enemies".
    auto r = instantiate(world, *enemy);
    ASSERT_TRUE(r) << r.error().message;
    GameObject* copy = r.value();
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->transform().localPosition(), enemy->transform().localPosition());
    EXPECT_THAT(callbacks, ElementsAre("enemy:awake", "enemy:enable", "gun:awake", "gun:enable"));
    callbacks.clear();
    world.frame(0.02);
    EXPECT_THAT(callbacks, ElementsAre("enemy:start", "gun:start"));

    GameObject* gun = copy->findChild("Gun");
    EXPECT_EQ(copy->getComponent<Recorder>()->buddy.get(), gun);
    EXPECT_EQ(copy->getComponent<Recorder>()->partner.get(), gun->getComponent<Recorder>());
    EXPECT_FALSE(gun->getComponent<Fader>()->enabled()) << "a disabled component stays disabled";
}

// The copy takes over the inactive state, so it doesn't wake inside the call, and running a frame
// doesn't start it either.
TEST_F(CopyTest, ACopyOfAnInactiveObjectGetsNoCallbacks) {
    auto r = instantiate(world, *world.find("Enemies/EnemyB"), glm::vec3(0), kNoTurn);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r.value()->activeSelf());
    world.frame(0.02);
    EXPECT_THAT(callbacks, IsEmpty());
}

TEST_F(CopyTest, AnUnregisteredComponentStopsTheCopyBeforeAnythingIsMade) {
    GameObject* thing = world.createObject("Thing");
    // The component that can't be copied sits on a child, so checking the root alone would find
    // the problem too late, with part of the copy already made.
    world.createObject("Part", thing)->addComponent<Unlisted>();
    // Counted after Thing and Part exist, so the comparison sees only what the failed copy might
    // have left.
    std::size_t before = world.objectCount();
    auto r = instantiate(world, *thing, glm::vec3(0), kNoTurn);
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error().message, HasSubstr("\"Thing/Part\""));
    EXPECT_THAT(r.error().message, HasSubstr("Unlisted is not registered"));
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(CopyTest, ACopyMayGoUnderItsOriginal) {
    GameObject* enemy = world.find("Enemies/EnemyA");
    auto r = instantiate(world, *enemy, enemy);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value()->parent(), enemy);
    // The enemy now has its gun and the copy. The copy has a gun only: the tree it was made from
    // didn't yet include the copy itself, so the nesting ends there.
    EXPECT_EQ(enemy->children().size(), 2u);
    EXPECT_EQ(r.value()->children().size(), 1u);
}

}  // namespace
}  // namespace scene_test
