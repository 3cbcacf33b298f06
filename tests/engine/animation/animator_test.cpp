/*
 * Drives animators through a small controller and checks the state each layer is in, the clip
 * events that reach the object's components, and the exact warnings. The fixture puts an Animator
 * and a Listener on one object, "Hero"; a test sets parameters, steps the world with frames(),
 * then reads the results back. Parameters take effect when the animator advances, so a change has
 * to be followed by a frame before its state is checked. Clip events find their methods by
 * registered name, so component types are registered before frames run. The last test loads the
 * same controller from files through templates instead.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.hpp"
#include "engine/animation/register_animation.hpp"
#include "engine/world/world.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "support/frame.hpp"
#include "support/temp_dir.hpp"
#include "support/warnings.hpp"

namespace engine {
namespace {

using test_support::kFrame;

// Idle -> Walk on speed, any -> Jump on a trigger, Jump -> Idle at its end,
// a second layer for an upper-body pose, and clip events on Walk and Jump.
constexpr const char* kPlayer = R"({"name": "Player",
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Jump", "type": "trigger"},
                 {"name": "Die", "type": "bool"}, {"name": "Weapon", "type": "int", "default": 2}],
  "clips": [{"name": "Idle", "length": 2, "loop": true},
            {"name": "Walk", "length": 1, "loop": true,
             "events": [{"time": 0.25, "function": "Step", "int": 1}, {"time": 0.75, "function": "Step", "int": 2}]},
            {"name": "Jump", "length": 0.5,
             "events": [{"time": 0, "function": "Shout", "string": "hup"}, {"time": 0.5, "function": "Land", "float": 0.5},
                        {"time": 0.2, "function": "NoSuchMethod"}]},
            {"name": "Dead", "length": 1}],
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"},
                {"name": "Jump", "clip": "Jump"}, {"name": "Dead", "clip": "Dead"}],
     "transitions": [{"from": "Any", "to": "Jump", "when": [{"parameter": "Jump", "mode": "If"}]},
                     {"from": "Any", "to": "Dead", "when": [{"parameter": "Die", "mode": "If"}]},
                     {"from": "Idle", "to": "Walk", "when": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
                     {"from": "Walk", "to": "Idle", "when": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
                     {"from": "Jump", "to": "Idle", "exitTime": 1}]},
    {"name": "Arms", "weight": 0, "states": [{"name": "Empty"}, {"name": "Aim"}],
     "transitions": [{"from": "Empty", "to": "Aim", "when": [{"parameter": "Weapon", "mode": "Equals", "threshold": 3}]}]}]})";

// Parses the controller again on each call. A parse error is recorded as a test failure and gives
// null, so the caller goes on with an animator that has no controller.
AnimatorControllerRef player() {
    auto r = parseAnimatorController(nlohmann::json::parse(kPlayer), "player.json");
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    return r.ok() ? r.value() : nullptr;
}

// Records the clip events it receives.
struct Listener : Component {
    std::vector<std::string> calls;
    void Step(int foot) { calls.push_back("Step " + std::to_string(foot)); }
    void Shout(std::string word) { calls.push_back("Shout " + word); }
    // std::to_string(0.5f) is "0.500000"; its first three characters keep the expected text short.
    void Land(float v) { calls.push_back("Land " + std::to_string(v).substr(0, 3)); }
};

struct AnimatorTest : ::testing::Test {
    World w;
    std::vector<std::string> warnings;
    Animator* anim = nullptr;
    Listener* listener = nullptr;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
        registerAnimationTypes(w.types());
        // The names given here are what clip events are matched against. NoSuchMethod, which the
        // Jump clip also calls, is left unregistered for the test of the missing-method warning.
        w.types().component<Listener>("Listener").method("Step", &Listener::Step).method("Shout", &Listener::Shout).method("Land", &Listener::Land);
        GameObject* o = w.createObject("Hero");
        anim = o->addComponent<Animator>();
        anim->setController(player());
        listener = o->addComponent<Listener>();
    }
    // Sixty of these frames make one second, which is how the counts in the tests relate to the
    // clip lengths.
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kFrame);
    }
};

// The steps form one sequence, each starting from the state the one before left. The jump lasts
// 0.5 s, or 30 frames: 10 frames after it began Hero is still in the air, and 25 more take it past
// the end. Speed is set to 0 during the jump so that Idle holds after landing and does not pass
// straight on to Walk.
TEST_F(AnimatorTest, TransitionsFollowParametersTriggersAndExitTime) {
    struct Step {
        std::function<void(Animator&)> act;
        int frames;
        const char* state;
    } steps[] = {
        {[](Animator&) {}, 1, "Idle"},
        {[](Animator& a) { a.setFloat("Speed", 0.05f); }, 1, "Idle"},  // not above the threshold
        {[](Animator& a) { a.setFloat("Speed", 3); }, 1, "Walk"},
        {[](Animator& a) { a.setTrigger("Jump"); }, 1, "Jump"},
        {[](Animator& a) { a.setFloat("Speed", 0); }, 10, "Jump"},  // the trigger was used up: still in the air
        {[](Animator&) {}, 25, "Idle"},  // 0.5 s clip over: back by exit time
        {[](Animator& a) { a.setFloat("Speed", 3); }, 1, "Walk"},
        {[](Animator& a) { a.setBool("Die", true); }, 3, "Dead"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act(*anim);
        frames(steps[i].frames);
        EXPECT_EQ(anim->currentStateName(), steps[i].state) << "step " << i;
    }
    // A trigger can be read as a bool, and reads false once a transition has used it.
    EXPECT_FALSE(anim->getBool("Jump"));
}

TEST_F(AnimatorTest, LayerWeightsClampAndIntegerConditionsDriveTheirLayer) {
    int arms = anim->getLayerIndex("Arms");
    ASSERT_EQ(arms, 1);
    EXPECT_EQ(anim->getLayerWeight(arms), 0.0f);
    // Weights are clamped to 0..1: 1.7 becomes 1 and -1 becomes 0.
    anim->setLayerWeight(arms, 1.7f);
    EXPECT_EQ(anim->getLayerWeight(arms), 1.0f);
    anim->setLayerWeight(arms, -1);
    EXPECT_EQ(anim->getLayerWeight(arms), 0.0f);
    EXPECT_EQ(anim->getInteger("Weapon"), 2);
    // The parameter's default is 2 and the condition wants exactly 3. The layer's weight is 0 at
    // this point and it still moves to Aim, so weight does not hold back a layer's transitions.
    anim->setInteger("Weapon", 3);
    frames(1);
    EXPECT_EQ(anim->currentStateName(arms), "Aim");
    // Valid indexes are 0 and 1; one out of range gives a warning and changes nothing.
    anim->setLayerWeight(7, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Animator on \"Hero\": there is no layer 7 (the controller has 2)");
}

TEST_F(AnimatorTest, ClipEventsCallTheObjectsMethodsWithTheirArgument) {
    anim->setFloat("Speed", 2);
    frames(1);  // into Walk
    frames(60);  // one second of a one-second loop: both feet
    frames(60);  // and again, as the loop wraps
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Step 1", "Step 2", "Step 1", "Step 2"}));
    listener->calls.clear();
    // Shout is at time 0 and Land at 0.5, the very end of the clip, so both edges count: one event
    // fires on entry, the other before the exit transition leaves the state. The unknown method at
    // 0.2 does not stop the later Land.
    anim->setTrigger("Jump");
    // The jump takes about 30 of these frames. Speed is still 2, so Hero then walks again, but the
    // few frames left stay short of the first footstep at 0.25 s, or 15 frames, and no Step joins
    // the list.
    frames(40);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Shout hup", "Land 0.5"}));
    // The one that names nothing is a warning naming the object and the clip, once.
    anim->setTrigger("Jump");
    // A second jump passes the unknown event again, and the count must still be 1.
    frames(40);
    int missing = 0;
    for (auto& text : warnings)
        if (text == "Animator on \"Hero\": clip event \"NoSuchMethod\" of clip \"Jump\" names a method no component of the object has")
            ++missing;
    EXPECT_EQ(missing, 1);
}

// Warnings are compared as a whole list, so both their order and their number matter: the two
// writes to "Sped" give one entry. A read of the wrong type returns false, and a write of the
// wrong type leaves the value as it was.
TEST_F(AnimatorTest, ParametersThatDoNotExistWarnOnceAndChangeNothing) {
    anim->setFloat("Sped", 3);
    anim->setFloat("Sped", 4);
    EXPECT_FALSE(anim->getBool("Speed"));  // a float read as a bool
    anim->setTrigger("Die");
    EXPECT_EQ(anim->getFloat("Speed"), 0.0f);
    EXPECT_FALSE(anim->getBool("Die"));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Animator on \"Hero\": parameter \"Sped\" does not exist in controller \"Player\"",
                            "Animator on \"Hero\": parameter \"Speed\" is a float, not a bool",
                            "Animator on \"Hero\": parameter \"Die\" is a bool, not a trigger"}));
    Animator* bare = w.createObject("Bare")->addComponent<Animator>();
    bare->setBool("Die", true);
    // Advancing without a controller does nothing, and the last warning is still the one from
    // setBool.
    bare->advance(1);
    EXPECT_EQ(warnings.back(), "Animator on \"Bare\": no controller is assigned, parameter \"Die\" ignored");
}

TEST_F(AnimatorTest, CopyingParametersCarriesValuesAndOnlySetTriggers) {
    Animator* next = w.createObject("NextSkin")->addComponent<Animator>();
    // Both animators use one controller, so every copied name exists with the same type on the
    // receiving side.
    next->setController(anim->runtimeAnimatorController());
    anim->setFloat("Speed", 4.5f);
    anim->setInteger("Weapon", 9);
    anim->setBool("Die", true);
    next->copyParametersFrom(*anim);
    EXPECT_EQ(next->getFloat("Speed"), 4.5f);
    EXPECT_EQ(next->getInteger("Weapon"), 9);
    EXPECT_TRUE(next->getBool("Die"));
    EXPECT_FALSE(next->getBool("Jump"));  // an unset trigger is not fired
    // No frame runs between setting the trigger and copying it, because a frame's transition would
    // use it up and leave nothing to copy.
    anim->setTrigger("Jump");
    next->copyParametersFrom(*anim);
    EXPECT_TRUE(next->getBool("Jump"));
    // The controller is shared, the values are each animator's own.
    EXPECT_EQ(next->runtimeAnimatorController(), anim->runtimeAnimatorController());
    next->setFloat("Speed", 1);
    EXPECT_EQ(anim->getFloat("Speed"), 4.5f);
    EXPECT_TRUE(warnings.empty());
}

// An event method that swaps the controller or destroys its own object
// mid-advance: the animator stops there, nothing dangles.
struct Saboteur : Component {
    Animator* target = nullptr;
    int* calls = nullptr;  // outlives the saboteur, which destroys itself
    void Step(int) {
        // Counted before anything is torn down, through a pointer to the test's own variable, so
        // the number can still be read after Hero is gone.
        ++*calls;
        target->advance(0.25f);  // re-entering is refused, not recursed into
        // The advance that called this method is still going through the controller's events, so
        // it has to notice the loss and stop when the call returns.
        target->setController(nullptr);
        world().destroy(&gameObject());
    }
};

// Hero's Listener has a Step as well and was added first; the count of 1 shows that the event
// reaches the Saboteur all the same.
TEST_F(AnimatorTest, AnEventThatPullsTheControllerAwayEndsTheAdvanceSafely) {
    w.types().component<Saboteur>("Saboteur").method("Step", &Saboteur::Step);
    int calls = 0;
    auto* saboteur = anim->gameObject().addComponent<Saboteur>();
    saboteur->target = anim;
    saboteur->calls = &calls;
    anim->setFloat("Speed", 2);
    frames(1);
    // Twenty frames are about 0.33 s, past the first Step at 0.25 but short of the second at 0.75.
    frames(20);
    EXPECT_EQ(calls, 1);
    frames(10);
    EXPECT_FALSE(w.find("Hero"));
    // Huge steps on a looping clip do not spin either.
    Animator* other = w.createObject("Fast")->addComponent<Animator>();
    other->setController(player());
    other->setFloat("Speed", 2);
    // A short step first moves the animator into Walk, so the huge ones fall on its one-second
    // loop. Going through 1e30 loops one at a time would never end, and infinity has no position
    // within a loop, yet the state must still be Walk.
    other->advance(0.1f);
    other->advance(1e30f);
    other->advance(std::numeric_limits<float>::infinity());
    EXPECT_EQ(other->currentStateName(), "Walk");
}

TEST(AnimatorScene, TemplateCopiesShareTheControllerTheFileRead) {
    test_support::TempDir dir;
    World w;
    w.logger().setStderr(false);
    registerAnimationTypes(w.types());
    // The controller and template paths below are relative, and they are looked up under this
    // folder.
    w.types().assets().setDataRoot(dir.path());
    test_support::writeFile(dir / "animators/player.json", kPlayer);
    test_support::writeFile(dir / "templates/hero.json",
                            R"({"name": "Hero", "components": [{"type": "Animator", "controller": "animators/player.json", "speed": 0.5}]})");
    auto a = instantiate(w, "templates/hero.json");
    auto b = instantiate(w, "templates/hero.json");
    ASSERT_TRUE(a.ok() && b.ok());
    Animator* x = a.value()->getComponent<Animator>();
    Animator* y = b.value()->getComponent<Animator>();
    ASSERT_TRUE(x->controller);
    // Compares the references, not the contents: two instances of one template hold the same
    // controller object.
    EXPECT_EQ(x->controller, y->controller);
    EXPECT_EQ(x->speed, 0.5f);
    // Reading the field back gives the path it was loaded from, not the parsed controller.
    EXPECT_EQ(w.types().readFields(*x)["controller"], "animators/player.json");
    // Only the controller is shared; a parameter set on one copy must not show in the other.
    x->setFloat("Speed", 1);
    EXPECT_EQ(y->getFloat("Speed"), 0.0f);

    // A broken controller file fails the template, naming the file and the place.
    test_support::writeFile(dir / "animators/bad.json", R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "Nope"}]}]})");
    test_support::writeFile(dir / "templates/bad.json",
                            R"({"name": "Bad", "components": [{"type": "Animator", "controller": "animators/bad.json"}]})");
    // Reading the template is enough to meet the error, with no object made. The message leads
    // from the controller file down to the exact field, and says "clips: none" because this
    // controller declares no clips.
    auto bad = readTemplateFile(w.types(), "templates/bad.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().message.find("animators/bad.json: layers[0].states[0].clip: no clip \"Nope\" (clips: none)"),
              std::string::npos)
        << bad.error().message;
}

}  // namespace
}  // namespace engine
