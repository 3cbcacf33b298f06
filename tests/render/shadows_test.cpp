// Shadows over a course: the light's box follows what the camera sees, out
// to shadows far along it, and stands still (the same map, the same key)
// while the camera moves a little; characters stand on contact shadows
// instead of being in the map, and one small on screen draws a coarser detail.
// The draw list is checked without GL; the pixels off screen.

#include <array>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/platform/device.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/model_asset.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/world/world.hpp"
#include "png.hpp"
#include "render/draw_list.hpp"
#include "render/front_end.hpp"

namespace {

namespace fs = std::filesystem;
using render_test::Png;

constexpr const char* kThief = "models/characters/thief_striped.glb";
constexpr const char* kIdle = R"({"name": "Idle", "parameters": [],
  "clips": [{"name": "Idle", "length": 2, "loop": true}],
  "layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]}]})";

// A long roof along +Z (top at y = 0), the camera above its start looking
// down the course, the sun from the left and above.
struct Course : ::testing::Test {
    engine::World world;
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    render::DrawList list;
    static constexpr int kW = 640, kH = 360;

    void SetUp() override {
        world.logger().setStderr(false);
        world.types().assets().setDataRoot(PARKOUR_DATA_DIR);
        engine::DeviceProfile p = world.device().profile();
        p.screen.w = kW;
        p.screen.h = kH;
        world.device().setProfile(p);
        engine::GameObject* c = world.createObject("Camera");
        c->transform().setPosition({0, 3, -4});
        c->transform().setEulerAngles({12, 0, 0});
        camera = c->addComponent<engine::Camera>();
        camera->farClipPlane = 200;
        engine::GameObject* s = world.createObject("Sun");
        s->transform().setEulerAngles({45, 90, 0});  // shining towards +X and down
        sun = s->addComponent<engine::Light>();
        sun->shadows = engine::LightShadows::Hard;
        box("Roof", {0, -0.5f, 95}, {16, 1, 210});
    }
    engine::GameObject* box(const char* name, glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->transform().setLocalScale(size);
        auto* r = o->addComponent<engine::Renderer>();
        r->sharedMaterial = std::make_shared<engine::Material>();
        r->sharedMaterial->setColor(engine::Color{0.8f, 0.8f, 0.8f, 1});
        o->addComponent<engine::BoxCollider>();
        return o;
    }
    // A thief its animator poses, feet at `at`, facing the camera.
    engine::GameObject* thief(glm::vec3 at) {
        engine::GameObject* o = world.createObject("Thief");
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, 180, 0});
        o->addComponent<engine::BoxCollider>()->size = {0.8f, 1.8f, 0.8f};  // its own body: not the ground
        auto* r = o->addComponent<engine::Renderer>();
        r->setModel(engine::loadModelAsset(world.types().assets(), kThief));
        o->addComponent<engine::Animator>()->setController(
            engine::parseAnimatorController(nlohmann::json::parse(kIdle), "idle").value());
        return o;
    }
    void gather() {
        world.frame(0.02);  // the physics sees where everything stands
        list.gather(world, {kW, kH});
    }
    // Where a world point lands in the light's map (0 to 1 inside it).
    glm::vec3 inMap(glm::vec3 p) const {
        const glm::vec4 q = list.lightViewProjection * glm::vec4(p, 1);
        return glm::vec3(q) / q.w * 0.5f + 0.5f;
    }
    static bool inside(glm::vec3 m) {
        return m.x > 0 && m.x < 1 && m.y > 0 && m.y < 1 && m.z > 0 && m.z < 1;
    }
};

TEST_F(Course, TheLightsBoxReachesFarAlongTheCourseAndStandsStillWhileTheCameraDrifts) {
    engine::GameObject* pillar = box("Pillar", {0, 3, 90}, {2, 6, 2});
    gather();
    ASSERT_NE(list.shadows, engine::LightShadows::None);
    EXPECT_TRUE(inside(inMap({0, 6, 90}))) << "a pillar 90 m along the course casts into the map";
    EXPECT_TRUE(inside(inMap({4, 0, 90}))) << "and the roof its shadow falls on receives it";
    EXPECT_TRUE(inside(inMap({0, 0, 2}))) << "as does the roof at the camera's feet";
    const glm::mat4 box = list.lightViewProjection;
    const std::uint64_t key = list.shadowKey;

    // A few centimetres of camera drift: the same box, the same map.
    for (glm::vec3 drift : {glm::vec3(0.03f, 0, 0), glm::vec3(0, 0.02f, 0.05f), glm::vec3(-0.04f, 0, -0.03f)}) {
        camera->transform().setPosition(glm::vec3(0, 3, -4) + drift);
        gather();
        EXPECT_EQ(list.lightViewProjection, box);
        EXPECT_EQ(list.shadowKey, key);
    }
    // What physics moves (a rocket, a pushed crate) is not in the map at all: the same map.
    engine::GameObject* crate = Course::box("Crate", {2, 0.5f, 10}, {1, 1, 1});
    crate->addComponent<engine::Rigidbody>();
    gather();
    EXPECT_EQ(list.shadowKey, key);
    // A still caster moving changes the map; so does the camera going far down the course.
    pillar->transform().setPosition({0.5f, 3, 90});
    gather();
    EXPECT_NE(list.shadowKey, key);
    camera->transform().setPosition({0, 3, 80});
    gather();
    EXPECT_NE(list.lightViewProjection, box);
    EXPECT_TRUE(inside(inMap({0, 0, 150}))) << "the box went along with the view";
}

TEST_F(Course, ACharacterStandsOnAContactShadowThatFadesWithHeightAndCastsNoMapShadow) {
    const struct {
        float height;
        bool shadow;
    } cases[] = {{0, true}, {1.5f, true}, {3.5f, true}, {6, false}};
    float lastStrength = 2, lastRadius = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        engine::GameObject* t = thief({1, c.height, 6});
        gather();
        ASSERT_TRUE(list.models.casters.empty()) << "characters are in no shadow map";
        ASSERT_EQ(list.contactShadows.size(), c.shadow ? 1u : 0u);
        if (c.shadow) {
            const render::ContactShadow& s = list.contactShadows[0];
            EXPECT_NEAR(s.centre.y, 0, 0.05f) << "on the roof's top, not on the thief's own box";
            EXPECT_NEAR(s.centre.x, 1, 0.1f);  // under the middle of its body
            EXPECT_NEAR(s.centre.z, 6, 0.1f);
            EXPECT_GT(s.normal.y, 0.99f);
            EXPECT_LT(s.strength, lastStrength) << "fainter the higher";
            EXPECT_GT(s.radius, lastRadius) << "and wider";
            EXPECT_GT(s.strength, 0);
            lastStrength = s.strength;
            lastRadius = s.radius;
        }
        world.destroy(t);
        world.frame(0.02);
    }
    // Over the roof's edge, with nothing below: no shadow at all.
    thief({20, 0, 6});
    gather();
    EXPECT_TRUE(list.contactShadows.empty());
}

// A character draws the coarsest detail whose error stays under a scene
// pixel where it stands: a smaller scene (a lower render scale) has bigger
// pixels, so the coarser details come nearer; the shadows switch plays no part.
TEST_F(Course, CharactersDrawCoarserDetailsWhereTheyLoseLessThanAPixel) {
    using render::ModelDetail;
    for (float z : {-2.5f, 0.0f, 6.0f, 40.0f}) thief({0, 0, z});  // about 2, 4.5, 10 and 44 m ahead
    struct Case {
        const char* what;
        glm::ivec2 target;
        engine::LightShadows shadows;
        std::array<ModelDetail, 4> expected;  // near to far
    } cases[] = {
        {"the scene at 640 x 360", {kW, kH}, engine::LightShadows::Hard, {ModelDetail::Full, ModelDetail::Middle, ModelDetail::Far, ModelDetail::Distant}},
        {"twice as many pixels", {kW * 2, kH * 2}, engine::LightShadows::Hard,
         {ModelDetail::Full, ModelDetail::Full, ModelDetail::Middle, ModelDetail::Distant}},
        {"shadows off", {kW, kH}, engine::LightShadows::None,
         {ModelDetail::Full, ModelDetail::Middle, ModelDetail::Far, ModelDetail::Distant}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sun->shadows = c.shadows;
        world.frame(0.02);
        list.gather(world, c.target);
        std::array<int, 4> drawn{};  // instances by detail
        for (const render::ModelBatch& b : list.models.opaque) drawn[static_cast<std::size_t>(b.detail)] += b.count;
        std::array<int, 4> expected{};
        for (ModelDetail d : c.expected) ++expected[static_cast<std::size_t>(d)];
        EXPECT_EQ(drawn, expected);
    }
}

// Drawn: the ground under a thief is darker than beside it; seen from high
// up, a wall's shadow 90 m down the course is on the roof; the map is drawn
// once while nothing but the thief moves.
TEST_F(Course, OffScreenTheContactShadowAndAFarShadowShowAndAStillCourseKeepsItsMap) {
    box("Wall", {0, 3, 90}, {2, 6, 12});
    thief({0, 0, 4});
    world.frame(0.02);
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = PARKOUR_DATA_DIR;
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    auto shoot = [&](const char* name) {
        for (int i = 0; i < 3; ++i) {
            world.frame(1.0 / 60);
            fe.value()->renderFrame();
        }
        const fs::path file = fs::path(PARKOUR_SCREENSHOTS) / name;
        fe.value()->screenshot(file);
        EXPECT_TRUE(fe.value()->finish());
        return Png(file);
    };
    auto brightness = [&](const Png& shot, glm::vec3 p) {
        const glm::vec3 s = camera->worldToScreenPoint(p);
        const unsigned char* px = shot.at(static_cast<int>(s.x), kH - static_cast<int>(s.y));
        return px[0] + px[1] + px[2];
    };
    const Png near = shoot("shadows_contact.png");
    EXPECT_EQ(fe.value()->shadowMapRenders(), 1) << "the thief moves (idling), the course does not";
    // In front of the thief's feet (towards the camera), against the roof a metre and a half to its side.
    EXPECT_LT(brightness(near, {0, 0, 3.8f}), brightness(near, {1.5f, 0, 3.8f}) * 0.8f) << "a contact shadow under the thief";

    camera->transform().setPosition({0, 14, -4});
    camera->transform().setEulerAngles({8, 0, 0});
    const Png high = shoot("shadows_far.png");
    // The sun shines towards +X: the roof right of the wall is in its shadow, the left is lit.
    EXPECT_LT(brightness(high, {4, 0, 90}), brightness(high, {-4, 0, 90}) * 0.8f) << "a shadow 90 m along the course";
    // Beyond the light's box the roof is lit as in the open, not dark.
    gather();
    for (glm::vec3 beyond : {glm::vec3(-4, 0, 185), glm::vec3(4, 0, 185)}) {
        ASSERT_FALSE(inside(inMap(beyond)));
        EXPECT_GT(brightness(high, beyond), brightness(high, {-4, 0, 90}) * 0.8f) << beyond.x;
    }
}

}  // namespace
