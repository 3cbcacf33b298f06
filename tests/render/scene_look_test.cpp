// The scene's look in the window's 3D pass, drawn off screen and checked by
// content: an Atmosphere's sky is a gradient (not the flat clear colour),
// its fog greys far meshes and models towards the fog colour and leaves near
// ones alone. The PNGs stay in the build's screenshots folder.

#include <filesystem>

#include <gtest/gtest.h>

#include "../engine/model/gltf_fixture.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/device.hpp"
#include "engine/render_model/atmosphere.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/material.hpp"
#include "engine/render_model/model_asset.hpp"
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
    cube({-60, 30, 170}, 16);
    model("models/arm.glb", {2.5f, 0, 8}, {5, 1, 1});  // the ribbon: 1 m across, 2 m high
    model("models/arm.glb", {60, 10, 170}, {80, 20, 20});
    Png shot = shoot("look_fog.png");
    ASSERT_GT(shot.w, 0);
    for (const auto& [nearAt, farAt] : {std::pair{glm::vec3(-2.5f, 1, 8), glm::vec3(-60, 30, 170)},
                                        std::pair{glm::vec3(2.5f, 1, 8), glm::vec3(60, 30, 170)}}) {
        const glm::ivec2 n = screen(nearAt), f = screen(farAt);
        const unsigned char* nearPx = shot.at(n.x, n.y);
        const unsigned char* farPx = shot.at(f.x, f.y);
        SCOPED_TRACE(testing::Message() << "near " << int(nearPx[0]) << "," << int(nearPx[1]) << "," << int(nearPx[2])
                                        << " far " << int(farPx[0]) << "," << int(farPx[1]) << "," << int(farPx[2]));
        EXPECT_LT(distance(farPx, fog), 45);
        EXPECT_GT(distance(nearPx, fog), 3 * distance(farPx, fog));
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
