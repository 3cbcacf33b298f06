// Physics and character components authored in scene files: a good scene
// builds and plays; bad values are refused naming the object and field.

#include <gmock/gmock.h>

#include "engine/character/character_actor.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/register_character.hpp"
#include "engine/physics/register_physics.hpp"
#include "engine/render_model/register_render_model.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using ::testing::HasSubstr;

// A small component that exists only here, to check that a list of layer names in a scene file
// ends up as a mask in a field.
struct Aim : Component {
    LayerMask targetLayerMask = kDefaultRaycastLayers;
};

class PhysicsSceneTest : public PhysicsTest {
protected:
    // The reader looks component types up by name, so they are registered before any scene is
    // read. The render types are needed for the camera among the bad values.
    void SetUp() override {
        registerPhysicsTypes(world.types());
        registerCharacterTypes(world.types());
        registerRenderModelTypes(world.types());
        world.types().component<Aim>("Aim").field("targetLayerMask", &Aim::targetLayerMask);
    }
    // Takes only the JSON array of objects and wraps it into a level. Reading checks the whole
    // text first and returns on an error, so nothing is built from a bad scene; building makes the
    // objects, and activation comes last, once all roots exist.
    Result<std::vector<GameObject*>> load(const std::string& objects) {
        auto doc = readSceneJson(world.types(), "level.json",
                                 nlohmann::json::parse(R"({"name": "Level", "objects": )" + objects + "}"));
        if (!doc) return doc.error();
        auto roots = buildScene(world, *doc.value(), world.scenes().activeScene().id);
        world.activateBuilt(roots);
        return roots;
    }
    // Gives fixed text on success, so a bad scene that loads by mistake fails the fragment checks
    // readably instead of asking a good result for its error.
    std::string error(const std::string& objects) {
        auto r = load(objects);
        return r ? std::string("loaded") : r.error().message;
    }
};

TEST_F(PhysicsSceneTest, AnAuthoredLevelPlays) {
    // The player names its joystick before the object \"Stick\" appears in the list, so references
    // have to work regardless of order.
    auto roots = load(R"([
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
      {"name": "Lava", "tag": "Lava", "position": [0, 0.5, 6],
       "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}]},
      {"name": "Crate", "position": [3, 4, 0], "components": [
         {"type": "Rigidbody", "mass": 2, "drag": 0.5}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
      {"name": "Turret", "components": [{"type": "Aim", "targetLayerMask": ["Player", "Enemy"]}]},
      {"name": "Player", "layer": "Player", "components": [
         {"type": "CharacterBody", "bodySize": [0.8, 1.8]},
         {"type": "CharacterActor", "joystick": "Stick"}],
       "children": [{"name": "States", "components": [
         {"type": "CharacterStateController"}, {"type": "NormalMovement", "baseSpeedLimit": 5}]}]},
      {"name": "Stick", "components": [{"type": "FloatingJoystick"}]}
    ])");
    ASSERT_TRUE(roots) << roots.error().message;
    EXPECT_EQ(world.find("Turret")->getComponent<Aim>()->targetLayerMask, LayerMask::of({"Player", "Enemy"}));
    // The recorder is not a registered type, so it is attached from code after loading.
    record(world.find("Lava"));
    world.find("Stick")->getComponent<FloatingJoystick>()->hold({0, 1});
    // Two seconds at a limit of 5 are enough to reach the lava, whose near side is at z = 4: the
    // capsule touches it at about 3.6.
    frames(100);
    EXPECT_THAT(take(), ::testing::Contains("Lava enter Player"));
    EXPECT_NEAR(world.find("Crate")->transform().position().y, 0.5f, 0.05f);
    // Half of the authored width of 0.8, so the body size came from the file.
    EXPECT_NEAR(world.find("Player")->getComponent<CapsuleCollider>()->radius, 0.4f, 1e-6f);
}

TEST_F(PhysicsSceneTest, ScenariosAndEventsCallTheActorByName) {
    GameObject* p = world.createObject("Player");
    auto* actor = p->addComponent<CharacterActor>();
    // The outer array is the argument list and the inner one the single vector argument, hence the
    // double brackets.
    EXPECT_TRUE(world.types().invoke(*actor, "Teleport", nlohmann::json::parse("[[1, 2, 3]]")));
    EXPECT_EQ(p->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(world.types().invoke(*actor, "SetForward", nlohmann::json::parse("[[1, 0, 0]]")));
    EXPECT_NEAR(actor->forward().x, 1.0f, 1e-5f);
    // In order: no argument, a vector that is too short, one with a text in it, and three numbers
    // where one vector is expected.
    for (const char* bad : {"[]", "[[1, 2]]", "[[1, \"a\", 3]]", "[1, 2, 3]"}) {
        Status s = world.types().invoke(*actor, "Teleport", nlohmann::json::parse(bad));
        // Has to be an assertion that stops the test, since the next line reads the error.
        ASSERT_FALSE(s) << bad;
        EXPECT_THAT(s.error().message, HasSubstr("[x, y, z]")) << bad;
    }
    EXPECT_EQ(p->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(PhysicsSceneTest, BadValuesAreRefusedNamingObjectAndField) {
    struct Case {
        const char* objects;
        // Each of these must occur somewhere in the message; their order is not checked.
        std::vector<std::string> fragments;
    };
    // The last case is a finite double but too large for a float, which ends near 3.4e38, so it
    // has to be caught before it turns into infinity. An index in the field name tells which
    // element was bad.
    const Case cases[] = {
        {R"([{"name": "Rock", "components": [{"type": "CylinderCollider"}]}])",
         {"object \"Rock\"", "\"CylinderCollider\"", "unknown component type"}},
        {R"([{"name": "Wall", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]}])",
         {"object \"Wall\"", "\"BoxCollider\"", "field \"size[1]\"", "must be between 0 and", "got -2"}},
        {R"([{"name": "Ball", "components": [{"type": "SphereCollider", "radius": -1}]}])",
         {"object \"Ball\"", "field \"radius\""}},
        {R"([{"name": "Crate", "components": [{"type": "Rigidbody", "mass": 0}]}])",
         {"object \"Crate\"", "field \"mass\"", "must be between"}},
        {R"([{"name": "P", "components": [{"type": "CharacterBody", "bodySize": [0, 2]}]}])",
         {"object \"P\"", "field \"bodySize[0]\""}},
        {R"([{"name": "T", "components": [{"type": "Aim", "targetLayerMask": ["Enemies"]}]}])",
         {"object \"T\"", "field \"targetLayerMask\"", "unknown layer \"Enemies\"", "\"Enemy\""}},
        {R"([{"name": "C", "components": [{"type": "Camera", "fieldOfView": 180}]}])",
         {"object \"C\"", "field \"fieldOfView\""}},
        {R"([{"name": "Wall", "components": [{"type": "BoxCollider", "size": [1, 1e39, 1]}]}])",
         {"object \"Wall\"", "field \"size[1]\""}},
    };
    for (const auto& c : cases) {
        std::string m = error(c.objects);
        for (const auto& f : c.fragments) EXPECT_THAT(m, HasSubstr(f)) << c.objects;
        // All cases share one world, so a single object left behind by a refused scene would show
        // here.
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

}  // namespace
}  // namespace physics_test
