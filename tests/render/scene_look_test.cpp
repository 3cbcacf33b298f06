// The scene's look in the window's 3D pass, drawn off screen and checked by
// content: an Atmosphere's sky is a gradient (not the flat clear colour),
// its fog greys far meshes and models towards the fog colour and leaves near
// ones alone. The PNGs stay in the build's screenshots folder.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "../engine/model/gltf_fixture.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/device.hpp"
#include "engine/render_model/atmosphere.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/material.hpp"
#include "engine/render_model/model_asset.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/world/world.hpp"
#include "png.hpp"
#include "render/front_end.hpp"
#include "support/temp_dir.hpp"
#include "support/warnings.hpp"

namespace {

namespace fs = std::filesystem;
using render_test::Png;

int distance(const unsigned char* p, glm::vec3 c) {
    return std::abs(p[0] - static_cast<int>(c.r * 255)) + std::abs(p[1] - static_cast<int>(c.g * 255)) +
           std::abs(p[2] - static_cast<int>(c.b * 255));
}

// A landscape view from 2 m up, looking along +Z and a little up, the sun
// high behind the camera.
struct SceneLook : ::testing::Test {
    test_support::TempDir tmp;
    engine::World world;
    engine::Camera* camera = nullptr;
    std::vector<std::string> warnings;
    void SetUp() override {
        world.logger().setStderr(false);
        test_support::collectWarnings(world.logger(), warnings);
        engine::DeviceProfile p = world.device().profile();
        p.screen.w = 320;
        p.screen.h = 200;
        world.device().setProfile(p);
        engine::GameObject* eye = world.createObject("Camera");
        eye->transform().setPosition({0, 2, 0});
        camera = eye->addComponent<engine::Camera>();
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        camera->farClipPlane = 600;
        engine::GameObject* sun = world.createObject("Sun");
        sun->transform().setEulerAngles({50, 20, 0});
        sun->addComponent<engine::Light>();
        world.types().assets().setDataRoot(tmp.path());
    }
    engine::Renderer* cube(glm::vec3 at, float size) {
        engine::GameObject* o = world.createObject("Cube");
        o->transform().setPosition(at);
        o->transform().setLocalScale(glm::vec3(size));
        auto* r = o->addComponent<engine::Renderer>();
        r->mesh = engine::MeshKind::Cube;
        r->sharedMaterial = std::make_shared<engine::Material>();
        r->sharedMaterial->setColor(engine::Color{0.8f, 0.2f, 0.1f, 1});
        return r;
    }
    engine::Renderer* model(const std::string& path, glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = world.createObject("Model");
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, 0, 0});
        o->transform().setLocalScale(size);
        auto* r = o->addComponent<engine::Renderer>();
        r->setModel(engine::loadModelAsset(world.types().assets(), path));
        return r;
    }
    engine::Atmosphere* atmosphere() {
        auto* a = world.createObject("Atmosphere")->addComponent<engine::Atmosphere>();
        a->skyTop = {0.1f, 0.2f, 0.6f, 1};
        a->skyHorizon = {0.95f, 0.6f, 0.4f, 1};
        a->sunGlow = {1, 1, 1, 0};
        a->fogColor = {0.6f, 0.65f, 0.7f, 1};
        a->fogStart = 20;
        a->fogEnd = 200;
        a->fogMax = 1;
        return a;
    }
    Png shoot(const std::string& name) {
        render::FrontEndOptions o;
        o.visible = false;
        o.dataRoot = tmp.path();
        auto fe = render::FrontEnd::open(world, o);
        EXPECT_TRUE(fe) << fe.error().message;
        if (!fe) return Png("");
        const fs::path file = fs::path(PARKOUR_SCREENSHOTS) / name;
        fe.value()->screenshot(file);
        EXPECT_TRUE(fe.value()->finish());
        return Png(file);
    }
    glm::ivec2 screen(glm::vec3 at) const {
        const glm::vec3 s = camera->worldToScreenPoint(at);
        return {static_cast<int>(s.x), 200 - static_cast<int>(s.y)};
    }
};

// One still particle, `size` across, at `at`, with `sprite` (a path under the data root).
engine::ParticleEffect* particle(engine::World& world, glm::vec3 at, float size, engine::Color color) {
    engine::GameObject* o = world.createObject("Effect");
    o->transform().setPosition(at);
    auto* fx = o->addComponent<engine::ParticleEffect>();
    fx->playOnAwake = false;
    fx->burst = 1;
    fx->rateOverTime = 0;
    fx->startSpeed = 0;
    fx->startSize = size;
    fx->startLifetime = 100;
    fx->startColor = fx->endColor = color;
    fx->Play();
    return fx;
}

// The sky runs from the horizon's colour up towards the top's, row by row,
// where the clear colour would be one flat grey; without an Atmosphere the
// camera's background is the sky as before.
TEST_F(SceneLook, TheSkyIsAGradientFromTheHorizonUp) {
    camera->transform().setEulerAngles({-20, 0, 0});  // up 20°: the horizon low in the frame
    engine::Atmosphere* a = atmosphere();
    Png sky = shoot("look_sky.png");
    ASSERT_GT(sky.w, 0);
    const int horizon = screen({0, 2, 500}).y;
    ASSERT_GT(horizon, 100);
    ASSERT_LT(horizon, 195);
    const glm::vec3 top(0.1f, 0.2f, 0.6f), low(0.95f, 0.6f, 0.4f);
    const unsigned char* up = sky.at(sky.w / 2, 0);
    const unsigned char* mid = sky.at(sky.w / 2, horizon / 2);
    const unsigned char* atHorizon = sky.at(sky.w / 2, horizon - 2);
    EXPECT_LT(distance(up, top), distance(up, low));
    EXPECT_LT(distance(atHorizon, low), 40);
    // Each step up is bluer and less red: a gradient, not two flat bands.
    EXPECT_GT(up[2], mid[2]);
    EXPECT_GT(mid[2], atHorizon[2]);
    EXPECT_LT(up[0], mid[0]);
    EXPECT_LT(mid[0], atHorizon[0]);
    // The top rows are not the clear colour anywhere.
    EXPECT_EQ(sky.count(0, 0, sky.w, 10, render_test::near(0.1f, 0.1f, 0.1f, 12)), 0);

    a->gameObject().setActive(false);
    Png plain = shoot("look_no_sky.png");
    EXPECT_EQ(plain.count(0, 0, plain.w, 10, render_test::near(0.1f, 0.1f, 0.1f, 3)), plain.w * 10);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Fog: a far cube and a far model are much nearer the fog's colour than the
// same ones near the camera, which keep their own colours.
TEST_F(SceneLook, FogGreysFarMeshesAndModelsTowardsTheFogColour) {
    test_support::writeFile(tmp / "models/arm.glb", test_support::GltfFixture::arm().glb());
    atmosphere()->sky = false;
    const glm::vec3 fog(0.6f, 0.65f, 0.7f);
    cube({-2.5f, 1, 8}, 1);
    cube({-81, 40, 230}, 22);  // past the fog's end: all fog
    model("models/arm.glb", {2.5f, 0, 8}, {5, 1, 1});  // the ribbon: 1 m across, 2 m high
    model("models/arm.glb", {81, 13, 230}, {108, 27, 27});
    Png shot = shoot("look_fog.png");
    ASSERT_GT(shot.w, 0);
    for (const auto& [nearAt, farAt] : {std::pair{glm::vec3(-2.5f, 1, 8), glm::vec3(-81, 40, 230)},
                                        std::pair{glm::vec3(2.5f, 1, 8), glm::vec3(81, 40, 230)}}) {
        const glm::ivec2 n = screen(nearAt), f = screen(farAt);
        const unsigned char* nearPx = shot.at(n.x, n.y);
        const unsigned char* farPx = shot.at(f.x, f.y);
        SCOPED_TRACE(testing::Message() << "near " << int(nearPx[0]) << "," << int(nearPx[1]) << "," << int(nearPx[2])
                                        << " far " << int(farPx[0]) << "," << int(farPx[1]) << "," << int(farPx[2]));
        EXPECT_LT(distance(farPx, fog), 12);
        EXPECT_GT(distance(nearPx, fog), 3 * distance(farPx, fog));
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A particle with the soft sprite is a round glow fading out, not a flat
// square: bright in its middle, dimmer half way out, nothing in the square's
// corners. Additive ones brighten what is behind them; alpha ones cover it.
// A sprite that does not decode draws the checkerboard, with one warning
// naming it.
TEST_F(SceneLook, TexturedParticlesAreSoftSpritesNotSquares) {
    fs::create_directories(tmp / "sprites");
    fs::copy_file(fs::path(PARKOUR_DATA_DIR) / "sprites/particles/soft.png", tmp / "sprites/soft.png");
    {
        // A good header over pixels cut off half way: the scene reads its size, the pixels do not decode.
        std::ifstream in(tmp / "sprites/soft.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        test_support::writeFile(tmp / "sprites/broken.png", bytes.substr(0, 60));
    }
    auto soft = world.types().assets().sprite("sprites/soft.png");
    ASSERT_TRUE(soft) << soft.error().message;
    engine::GameObject* wall = world.createObject("Wall");  // grey behind the right-hand pair
    wall->transform().setPosition({3, 2, 12});
    wall->transform().setLocalScale({4, 6, 0.2f});
    auto* wr = wall->addComponent<engine::Renderer>();
    wr->sharedMaterial = std::make_shared<engine::Material>();
    wr->sharedMaterial->setColor(engine::Color{0.4f, 0.4f, 0.4f, 1});
    engine::ParticleEffect* glow = particle(world, {-2, 2, 10}, 3, {1, 0.8f, 0.3f, 1});
    glow->sprite = soft.value();
    engine::ParticleEffect* added = particle(world, {3, 3.2f, 10}, 1.5f, {0, 0, 1, 1});
    added->sprite = soft.value();
    added->blend = engine::ParticleBlend::Additive;
    particle(world, {3, 0.8f, 10}, 1.5f, {0, 0, 1, 1})->sprite = soft.value();  // alpha: covers the grey
    auto broken = world.types().assets().sprite("sprites/broken.png");
    if (broken) particle(world, {0, 4.5f, 10}, 1.5f, {1, 1, 1, 1})->sprite = broken.value();
    world.frame(1.0 / 60);
    Png shot = shoot("look_particles.png");
    ASSERT_GT(shot.w, 0);

    const glm::ivec2 c = screen({-2, 2, 10});
    const int half = screen({-0.5f, 2, 10}).x - c.x;  // 1.5 m on screen
    ASSERT_GT(half, 10);
    const unsigned char* middle = shot.at(c.x, c.y);
    const unsigned char* halfway = shot.at(c.x + half / 2, c.y);
    const unsigned char* corner = shot.at(c.x + half * 8 / 10, c.y - half * 8 / 10);
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(halfway[0], middle[0] - 40);
    EXPECT_GT(halfway[0], 40);
    EXPECT_LT(distance(corner, {0.1f, 0.1f, 0.1f}), 12);  // the square's corner shows the sky through

    const glm::ivec2 a = screen({3, 3.2f, 10}), b = screen({3, 0.8f, 10});
    const unsigned char* plus = shot.at(a.x, a.y);
    const unsigned char* over = shot.at(b.x, b.y);
    EXPECT_GT(plus[2], 200);  // blue added to the grey wall: the grey's red and green stay
    EXPECT_GT(plus[0], 60);
    EXPECT_LT(over[0], 30);   // blue laid over it: the grey is covered
    EXPECT_GT(over[2], 200);

    ASSERT_TRUE(broken) << broken.error().message;  // the header reads: the scene loads
    auto magenta = [](const unsigned char* p) { return p[0] > 200 && p[1] < 30 && p[2] > 200; };
    const glm::ivec2 m = screen({0, 4.5f, 10});
    EXPECT_GT(shot.count(m.x - 10, m.y - 10, m.x + 10, m.y + 10, magenta), 40);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sprites/broken.png"), std::string::npos) << warnings[0];
}

// A normal map tilting the surface up and to the right (in the picture)
// brightens a square lit from up, right and in front, against the same
// square without one; the file's tangents and those made from the uvs light
// it alike. A normal map that is not there draws the checkerboard over the
// square, with one warning naming it.
TEST_F(SceneLook, NormalMapsBendTheLightAndAMissingOneShowsTheCheckerboard) {
    world.find("Sun")->transform().setEulerAngles({35.26f, -45, 0});  // towards the light: up, right, back to the camera
    // Every texel the normal (0.5, 0.5, 0.707): right and up the picture, out of it.
    std::vector<unsigned char> bumps(4 * 4 * 4);
    for (std::size_t i = 0; i < bumps.size(); i += 4) bumps[i] = 191, bumps[i + 1] = 191, bumps[i + 2] = 218, bumps[i + 3] = 255;
    fs::create_directories(tmp / "models");
    ASSERT_TRUE(stbi_write_png((tmp / "models/bumps.png").string().c_str(), 4, 4, 4, bumps.data(), 16));
    test_support::writeFile(tmp / "models/flat.gltf", test_support::GltfFixture::quad().gltf());
    test_support::writeFile(tmp / "models/made.gltf", test_support::GltfFixture::quad("bumps.png").gltf());
    test_support::writeFile(tmp / "models/given.gltf", test_support::GltfFixture::quad("bumps.png", true).gltf());
    test_support::writeFile(tmp / "models/gone.gltf", test_support::GltfFixture::quad("gone.png").gltf());
    const glm::vec3 at[4] = {{-3.3f, 3.1f, 10}, {-1.1f, 3.1f, 10}, {1.1f, 3.1f, 10}, {3.3f, 3.1f, 10}};
    const char* files[4] = {"models/flat.gltf", "models/made.gltf", "models/given.gltf", "models/gone.gltf"};
    for (int i = 0; i < 4; ++i) {
        engine::Renderer* r = model(files[i], at[i], glm::vec3(1));
        r->gameObject().transform().setEulerAngles({0, 180, 0});  // the square's front towards the camera
    }
    Png shot = shoot("look_normal_maps.png");
    ASSERT_GT(shot.w, 0);
    auto grey = [&](int i) {
        const glm::ivec2 p = screen(at[i]);
        return static_cast<int>(shot.at(p.x, p.y)[1]);
    };
    SCOPED_TRACE(testing::Message() << "flat " << grey(0) << " made " << grey(1) << " given " << grey(2));
    EXPECT_GT(grey(0), 30);
    EXPECT_GT(grey(1), grey(0) + 25);  // lit nearly head on instead of at 55°
    EXPECT_NEAR(grey(1), grey(2), 3);
    const glm::ivec2 g = screen(at[3]);
    auto magenta = [](const unsigned char* p) { return p[0] > 60 && p[1] < 20 && std::abs(p[0] - p[2]) < 12; };
    EXPECT_GT(shot.count(g.x - 15, g.y - 15, g.x + 15, g.y + 15, magenta), 100);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("gone.png"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("models/gone.gltf"), std::string::npos) << warnings[0];
}

}  // namespace
