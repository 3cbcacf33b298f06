// What the 3D pass draws, checked without GL: the built-in meshes' shapes and
// winding, and the frame's draw list (instanced groups, see-through order,
// what is skipped, ribbons and billboards).

#include "render/draw_list.hpp"

#include <gtest/gtest.h>

#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/world/world.hpp"
#include "render/mesh_data.hpp"

namespace {

using engine::MeshKind;

TEST(BuiltInMeshes, AreClosedWoundOutwardAndOfTheirDocumentedSize) {
    const struct {
        MeshKind kind;
        glm::vec3 lo, hi;
    } cases[] = {
        {MeshKind::Cube, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {MeshKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}},
    };
    for (const auto& c : cases) {
        const render::MeshData m = render::buildMesh(c.kind);
        SCOPED_TRACE(static_cast<int>(c.kind));
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4);
        }
        EXPECT_LT(glm::distance(lo, c.lo), 1e-4f);
        EXPECT_LT(glm::distance(hi, c.hi), 1e-4f);
        int inward = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size());
            const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    // Not a kind: the cube, not a crash.
    EXPECT_EQ(render::buildMesh(static_cast<MeshKind>(99)).indices.size(), 36u);
}

struct ListScene : ::testing::Test {
    engine::World w;
    render::DrawList list;
    void SetUp() override {
        w.logger().setStderr(false);
        w.createObject("Camera")->addComponent<engine::Camera>();  // at the origin, looking along +Z
    }
    engine::Renderer* mesh(const char* name, glm::vec3 at, MeshKind kind, float alpha = 1) {
        engine::GameObject* o = w.createObject(name);
        o->transform().setPosition(at);
        auto* r = o->addComponent<engine::Renderer>();
        r->mesh = kind;
        r->sharedMaterial = std::make_shared<engine::Material>();
        r->sharedMaterial->setColor({1, 0, 0, alpha});
        return r;
    }
};

TEST_F(ListScene, OpaqueMeshesGroupByKindAndSeeThroughOnesFollowFarToNear) {
    for (int i = 0; i < 50; ++i) mesh("Agent", {float(i % 10), 0, 10.0f + float(i / 10)}, MeshKind::Capsule);
    mesh("Distant", {0, 0, 100}, MeshKind::Capsule);  // a few pixels high: the coarse capsule
    mesh("Box", {0, 0, 5}, MeshKind::Cube)->castShadows = false;
    mesh("Near", {0, 0, 3}, MeshKind::Sphere, 0.5f);
    mesh("Far", {0, 0, 30}, MeshKind::Sphere, 0.5f);
    mesh("Mid", {0, 0, 8}, MeshKind::Cube, 0.5f);
    mesh("Gone", {0, 0, 8}, MeshKind::Cube, 0);                          // faded out: nothing to draw
    mesh("Flat", {0, 0, 8}, MeshKind::Cube)->transform().setLocalScale({1, 0, 1});  // a zero scale
    auto* sun = w.createObject("Sun")->addComponent<engine::Light>();  // casting: the shadow map's list is made
    sun->shadows = engine::LightShadows::Hard;
    list.gather(w, {1280, 720});

    ASSERT_TRUE(list.hasCamera);
    ASSERT_EQ(list.opaque.size(), 3u);  // one instanced draw per mesh and detail
    EXPECT_EQ(list.opaque[0].mesh, MeshKind::Cube);
    EXPECT_EQ(list.opaque[1].mesh, MeshKind::Capsule);
    EXPECT_EQ(list.opaque[1].count, 50);
    EXPECT_FALSE(list.opaque[1].coarse);
    EXPECT_EQ(list.opaque[2].count, 1);
    EXPECT_TRUE(list.opaque[2].coarse);
    ASSERT_EQ(list.casters.size(), 1u);  // the box casts no shadow; the capsules are one draw
    EXPECT_EQ(list.casters[0].count, 51);
    ASSERT_EQ(list.transparent.size(), 3u);
    std::vector<float> depths;
    for (const auto& b : list.transparent) depths.push_back(list.instances[b.first].model[3].z);
    EXPECT_EQ(depths, (std::vector<float>{30, 8, 3}));
    EXPECT_EQ(list.instances.size(), 55u);
}

// Lines and particles are camera-facing quads; the blended ones go far to
// near (the sparks at 6 m before the beam at 5 m), additive ones after them,
// each run of one sprite and blend one batch.
TEST_F(ListScene, LinesFaceTheCameraAndParticlesAreBillboards) {
    auto* beam = w.createObject("Beam")->addComponent<engine::LineRenderer>();
    beam->positions = {{-2, 0, 5}, {2, 0, 5}, {2, 0, 5}};  // the repeated point adds nothing
    beam->width = 0.2f;
    auto* fx = w.createObject("Sparks")->addComponent<engine::ParticleEffect>();
    fx->transform().setPosition({0, 1, 6});
    fx->playOnAwake = false;
    fx->burst = 3;
    fx->rateOverTime = 0;
    fx->Play();
    auto glow = std::make_shared<engine::Sprite>();
    glow->path = "sprites/glow.png";
    auto* light = w.createObject("Glow")->addComponent<engine::ParticleEffect>();
    light->transform().setPosition({0, 1, 4});
    light->playOnAwake = false;
    light->burst = 2;
    light->rateOverTime = 0;
    light->sprite = glow;
    light->blend = engine::ParticleBlend::Additive;
    light->Play();
    list.gather(w, {1, 1});  // a 1×1 target is a view like any other
    ASSERT_EQ(list.effects.size(), 3 * 6u + 6u + 2 * 6u);
    for (int i = 0; i < 18; ++i) EXPECT_NEAR(list.effects[i].position.z, 6, 1e-5);
    // The ribbon is 0.2 across, in the plane facing the camera (constant z).
    for (int i = 18; i < 24; ++i) {
        EXPECT_NEAR(list.effects[i].position.z, 5, 1e-5);
        EXPECT_NEAR(std::abs(list.effects[i].position.y), 0.1f, 1e-5);
    }
    for (std::size_t i = 24; i < list.effects.size(); ++i) EXPECT_NEAR(list.effects[i].position.z, 4, 1e-5);
    // Sparks and beam share the plain batch; the glow is its own, additive.
    ASSERT_EQ(list.effectBatches.size(), 2u);
    EXPECT_EQ(list.effectBatches[0].sprite, nullptr);
    EXPECT_FALSE(list.effectBatches[0].additive);
    EXPECT_EQ(list.effectBatches[0].count, 24);
    EXPECT_EQ(list.effectBatches[1].sprite, glow.get());
    EXPECT_TRUE(list.effectBatches[1].additive);
    EXPECT_EQ(list.effectBatches[1].first, 24);

    // No camera: nothing at all.
    w.destroy(w.find("Camera"));
    w.frame(1.0 / 60);
    list.gather(w, {1280, 720});
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.effects.empty());
}

}  // namespace
