// Ray casts: nearest hit, layer masks, triggers, ignored objects, distance,
// and rays through a camera's screen point.

#include <optional>

#include "engine/platform/device.hpp"
#include "engine/render_model/camera.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

// The boxes are 1 deep, so a ray from the origin meets their near sides at 2.5, 4.5 and 9.5. No
// case here runs a frame: queries have to see objects as they are now, without a step.
class RaycastTest : public PhysicsTest {
protected:
    void SetUp() override {
        // Along +z from the origin: a trigger at 3, a wall on "Default" at 5, an enemy at 10.
        box("Zone", {0, 0, 3}, {2, 2, 1}, true);
        box("Wall", {0, 0, 5}, {2, 2, 1});
        box("Enemy", {0, 0, 10}, {2, 2, 1})->setLayer(*layerByName("Enemy"));
    }
    // The ray is the same each time, so only the options decide the result. A miss becomes the
    // word \"nothing\", which lets hits and misses share one table.
    std::string firstHit(const RaycastOptions& o) {
        auto hit = physics.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, o);
        return hit ? hit->gameObject->name() : "nothing";
    }
};

TEST_F(RaycastTest, LayersTriggersAndDistanceDecideWhatIsHit) {
    struct Case {
        RaycastOptions options;
        const char* expected;
    };
    const GameObject* wall = world.find("Wall");
    // The distances 4 and 4.6 lie on either side of the wall's near side at 4.5. Ignoring the wall
    // must let the ray go on to the enemy and not end it there.
    const Case cases[] = {
        {{}, "Zone"},
        {{.hitTriggers = false}, "Wall"},
        {{.layers = LayerMask::of({"Enemy"})}, "Enemy"},
        {{.layers = LayerMask::of({"Player"})}, "nothing"},
        {{.hitTriggers = false, .ignore = wall}, "Enemy"},
        {{.maxDistance = 4, .hitTriggers = false}, "nothing"},
        {{.maxDistance = 4.6f, .hitTriggers = false}, "Wall"},
    };
    for (const auto& c : cases) EXPECT_EQ(firstHit(c.options), c.expected);
}

TEST_F(RaycastTest, TheHitTellsPointNormalDistanceAndCollider) {
    auto hit = physics.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, {.hitTriggers = false});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
    // The normal points out of the surface, back towards where the ray came from.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->collider, world.find("Wall")->getComponent<BoxCollider>());
}

TEST_F(RaycastTest, SeesObjectsMovedAndDisabledSinceTheLastStep) {
    // The near side moves along to 7 - 0.5 = 6.5. With no step in between, the query itself has to
    // pick up the new position, and below it the disabled collider.
    world.find("Wall")->transform().setPosition({0, 0, 7});
    EXPECT_NEAR(physics.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, {.hitTriggers = false})->distance, 6.5f, 1e-4f);
    world.find("Wall")->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(firstHit({.hitTriggers = false}), "Enemy");
}

TEST_F(RaycastTest, BadRaysHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With default options a good ray would hit the zone, so a miss here is due to the bad value
    // alone.
    EXPECT_FALSE(physics.raycast(Ray{{nan, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(physics.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, {.maxDistance = -1}));
    EXPECT_TRUE(physics.raycast(Ray{{0, 0, 0}, {0, 0, 0}})) << "a zero direction is taken as forward";
}

TEST_F(RaycastTest, ThroughTheScreenCentreOfACamera) {
    // Fixes the screen size, so that (540, 960) is its exact centre.
    ASSERT_TRUE(world.device().apply(nlohmann::json{{"screen", {1080, 1920}}}, "test"));
    GameObject* camObject = world.createObject("Camera");
    auto* cam = camObject->addComponent<Camera>();
    camObject->transform().setPosition({0, 0, -2});
    Ray centre = cam->screenPointToRay({540, 960});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    // The ray starts on the near plane and not at the camera, so hit distances count from there.
    EXPECT_NEAR(centre.origin.z, -2.0f + cam->nearClipPlane, 1e-5f);
    // The zone and the wall stand in the way; the layer mask lets the ray through to the enemy.
    auto hit = physics.raycast(*cam, {540, 960}, {.maxDistance = 100, .layers = LayerMask::of({"Enemy"})});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Enemy");
    // The top edge of the screen is half the field of view above forward.
    Ray top = cam->screenPointToRay({540, 1920});
    // Screen y grows upwards, so 1920 is the top, and the field of view is the vertical one. The
    // angle is measured from +z, the camera's forward.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), cam->fieldOfView / 2, 1e-3f);
}

}  // namespace
}  // namespace physics_test
