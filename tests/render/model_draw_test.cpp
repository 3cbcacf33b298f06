// glTF models in the window's 3D pass, drawn off screen: every shipped
// character stands where it should with its silhouette, a skinned arm bends
// on the GPU as its animator says, thirty instances of one model are one
// draw per primitive with their palettes in one array, and broken models
// and textures draw their fallbacks. Checked by content; the PNGs stay in
// the build's screenshots folder (docs/screenshots.md shows them).

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../engine/model/gltf_fixture.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/device.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/model_asset.hpp"
#include "engine/render_model/model_pose.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/world/world.hpp"
#include "png.hpp"
#include "render/draw_list.hpp"
#include "render/front_end.hpp"
#include "support/temp_dir.hpp"
#include "support/warnings.hpp"

namespace {

namespace fs = std::filesystem;
using render_test::Png;

constexpr const char* kWave = R"({"name": "Arm", "parameters": [],
  "clips": [{"name": "Wave", "length": 1}],
  "layers": [{"name": "Base", "default": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]}]})";

// A portrait phone's view: the camera at the origin looking along +Z, the sun
// from above and behind it, the sky's colour everywhere nothing is drawn.
struct ModelView : ::testing::Test {
    test_support::TempDir tmp;
    engine::World world;
    engine::Camera* camera = nullptr;
    std::vector<std::string> warnings;
    void SetUp() override {
        world.logger().setStderr(false);
        test_support::collectWarnings(world.logger(), warnings);
        engine::DeviceProfile p = world.device().profile();
        p.screen.w = 240;
        p.screen.h = 360;
        world.device().setProfile(p);
        camera = world.createObject("Camera")->addComponent<engine::Camera>();
        engine::GameObject* sun = world.createObject("Sun");
        sun->transform().setEulerAngles({50, 20, 0});
        sun->addComponent<engine::Light>()->shadows = engine::LightShadows::Soft;
    }
    void useData(const fs::path& root) { world.types().assets().setDataRoot(root); }
    engine::Renderer* place(const char* name, const std::string& model, glm::vec3 at, float yaw = 180) {
        engine::GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, yaw, 0});  // 180: the model's front towards the camera
        auto* r = o->addComponent<engine::Renderer>();
        r->setModel(engine::loadModelAsset(world.types().assets(), model));
        return r;
    }
    Png shoot(render::FrontEnd& fe, const std::string& name) {
        const fs::path file = fs::path(PARKOUR_SCREENSHOTS) / name;
        fe.screenshot(file);
        EXPECT_TRUE(fe.finish());
        return Png(file);
    }
    static bool sky(const unsigned char* p) {
        return std::abs(p[0] - 115) < 6 && std::abs(p[1] - 158) < 6 && std::abs(p[2] - 217) < 6;
    }
    glm::ivec2 screen(glm::vec3 world) const {
        const glm::vec3 s = camera->worldToScreenPoint(world);
        return {static_cast<int>(s.x), 360 - static_cast<int>(s.y)};
    }
};

// Each character, in each of its skins (the police skins are files of
// their own), stands in the middle of the frame, feet down, head up, and
// nothing of it spills to the frame's sides or above its head.
TEST_F(ModelView, EveryCharacterStandsInItsSilhouette) {
    const fs::path data = PARKOUR_DATA_DIR;
    useData(data);
    std::vector<std::string> characters;
    for (const auto& e : fs::directory_iterator(data / "models/characters"))
        if (e.path().extension() == ".glb") characters.push_back(e.path().stem().string());
    std::sort(characters.begin(), characters.end());
    ASSERT_FALSE(characters.empty());
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = data;
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    engine::GameObject* shown = nullptr;
    for (const std::string& name : characters) {
        SCOPED_TRACE(name);
        if (shown) world.destroy(shown);
        world.frame(1.0 / 60);
        engine::Renderer* r = place("Character", "models/characters/" + name + ".glb", {0, -0.9f, 3});
        shown = &r->gameObject();
        Png shot = shoot(*fe.value(), "character_" + name + ".png");
        // Feet at 0, nothing above the model's own height (a cap included; its brim,
        // nearer the camera, is seen higher: the line is drawn 0.3 m nearer), the chest at 1.2 m.
        const float height = r->model->boundsMax.y;
        EXPECT_GT(height, 1.5f);
        EXPECT_LT(height, 2.3f);
        const glm::ivec2 feet = screen({0, -0.9f, 3}), top = screen({0, -0.9f + height + 0.02f, 2.7f}),
                         chest = screen({0, 0.3f, 3});
        const int third = shot.w / 3;
        auto body = [](const unsigned char* p) { return !sky(p); };
        // Its middle column from the hips (0.9 m) to the chin (1.5 m) is the character.
        const glm::ivec2 hips = screen({0, 0, 3}), chin = screen({0, 0.6f, 3});
        const int middle = shot.count(shot.w / 2 - 2, chin.y, shot.w / 2 + 2, hips.y, body);
        EXPECT_GT(middle, (hips.y - chin.y) * 4 * 9 / 10);
        EXPECT_GT(shot.count(0, feet.y - 8, shot.w, feet.y, body), 10);  // it stands on its feet
        EXPECT_LT(chest.y, feet.y);
        EXPECT_EQ(shot.count(0, 0, shot.w / 6, shot.h, body), 0);                  // nothing at the left edge
        EXPECT_EQ(shot.count(shot.w - shot.w / 6, 0, shot.w, shot.h, body), 0);    // nor the right
        EXPECT_EQ(shot.count(0, 0, shot.w, top.y, body), 0);                       // nor above the head
        EXPECT_GT(shot.count(third, top.y, 2 * third, feet.y, body), 1500);        // a body, not a line
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The player's police colour repaints the uniform alone: the face keeps its skin.
TEST_F(ModelView, ARecolouredMaterialTakesTheRenderersColourAndTheRestKeepsItsOwn) {
    const fs::path data = PARKOUR_DATA_DIR;
    useData(data);
    engine::Renderer* r = place("Police", "models/characters/police_officer.glb", {0, -0.9f, 2.2f});
    r->recolor = "Uniform";
    r->material().setColor(engine::Color{0.9f, 0.05f, 0.05f, 1});
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = data;
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    Png shot = shoot(*fe.value(), "model_recolor.png");
    auto red = [](const unsigned char* p) { return p[0] > 90 && p[0] > 3 * p[1] && p[0] > 3 * p[2]; };
    const glm::ivec2 chest = screen({0, 0.35f, 2.2f}), face = screen({0, 0.72f, 2.0f});
    EXPECT_GT(shot.count(chest.x - 6, chest.y - 6, chest.x + 6, chest.y + 6, red), 100);
    EXPECT_EQ(shot.count(face.x - 3, face.y - 3, face.x + 3, face.y + 3, red), 0);
}

// The arm's hand turns 90° in "Wave": at the clip's end the ribbon's top
// lies across to the side, drawn through the bone palette on the GPU.
TEST_F(ModelView, SkinnedMeshesBendAsTheirAnimatorPosesThem) {
    useData(tmp.path());
    test_support::GltfFixture arm = test_support::GltfFixture::arm();
    arm.doc["materials"][0]["doubleSided"] = true;
    test_support::writeFile(tmp / "models/arm.glb", arm.glb());
    engine::Renderer* r = place("Arm", "models/arm.glb", {0, -1, 3}, 0);
    auto* animator = r->gameObject().addComponent<engine::Animator>();
    animator->setController(engine::parseAnimatorController(nlohmann::json::parse(kWave), "wave").value());
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    const glm::ivec2 top = screen({0, 0.8f, 3}), side = screen({0.6f, 0, 3});
    auto drawn = [](const unsigned char* p) { return !sky(p); };
    Png rest = shoot(*fe.value(), "model_arm_rest.png");
    EXPECT_GT(rest.count(top.x - 2, top.y - 2, top.x + 2, top.y + 2, drawn), 10);
    EXPECT_EQ(rest.count(side.x - 2, side.y - 2, side.x + 2, side.y + 2, drawn), 0);
    animator->advance(1.0f);
    Png waved = shoot(*fe.value(), "model_arm_waved.png");
    EXPECT_EQ(waved.count(top.x - 2, top.y - 2, top.x + 2, top.y + 2, drawn), 0);
    EXPECT_GT(waved.count(side.x - 2, side.y - 2, side.x + 2, side.y + 2, drawn), 10);
}

// A broken file draws the capsule in the renderer's colour; a texture that is
// not there draws the magenta checkerboard.
TEST_F(ModelView, BrokenModelsAndTexturesDrawTheirFallbacks) {
    useData(tmp.path());
    test_support::writeFile(tmp / "models/junk.glb", "this is no model");
    test_support::GltfFixture arm = test_support::GltfFixture::arm();
    arm.doc["images"] = {{{"uri", "textures/gone.png"}}};
    arm.doc["textures"] = {{{"source", 0}}};
    arm.doc["materials"][0]["pbrMetallicRoughness"] = {{"baseColorTexture", {{"index", 0}}}};
    arm.doc["materials"][0]["doubleSided"] = true;
    test_support::writeFile(tmp / "models/untextured.gltf", arm.gltf());
    engine::Renderer* junk = place("Junk", "models/junk.glb", {-0.8f, 0, 4});
    junk->sharedMaterial = std::make_shared<engine::Material>();
    junk->sharedMaterial->setColor(engine::Color{1, 0.5f, 0, 1});
    place("Untextured", "models/untextured.gltf", {0.8f, -1, 4});
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    Png shot = shoot(*fe.value(), "model_fallbacks.png");
    const glm::ivec2 capsule = screen({-0.8f, 0, 4});
    const unsigned char* c = shot.at(capsule.x, capsule.y);
    EXPECT_GT(c[0], 90);  // orange, lit or in shade
    EXPECT_GT(c[0], c[1] + 30);
    EXPECT_LT(c[2], 30);
    auto magenta = [](const unsigned char* p) { return p[0] > 80 && p[2] > 80 && std::abs(p[0] - p[2]) < 12 && p[1] < 25; };
    EXPECT_GT(shot.count(shot.w / 2, 0, shot.w, shot.h, magenta), 40);
    ASSERT_EQ(warnings.size(), 2u);
}

// Thirty characters of one model are one instanced draw per primitive, and
// their palettes go up together: thirty skins' worth in one array. Being
// skinned, none is in the shadow map.
TEST_F(ModelView, InstancesOfOneModelShareEachDraw) {
    useData(tmp.path());
    test_support::writeFile(tmp / "models/arm.glb", test_support::GltfFixture::arm().glb());
    for (int i = 0; i < 30; ++i) place("Arm", "models/arm.glb", {static_cast<float>(i % 6) - 3, -1, 5.0f + i / 6});
    render::DrawList list;
    list.gather(world, {240, 360});
    ASSERT_EQ(list.models.models.size(), 1u);
    ASSERT_EQ(list.models.opaque.size(), 1u);
    EXPECT_EQ(list.models.opaque[0].count, 30);
    EXPECT_TRUE(list.models.casters.empty()) << "skinned models stay out of the shadow map";
    EXPECT_EQ(list.models.palettes.size(), 60u);  // two joints each
}

}  // namespace

namespace {

// A model wholly behind the camera or off to the side is left out, pose and
// all; one at the view's edge stays.
TEST_F(ModelView, ModelsOutsideTheViewAreNotDrawnNorPosed) {
    useData(tmp.path());
    test_support::writeFile(tmp / "models/arm.glb", test_support::GltfFixture::arm().glb());
    place("Ahead", "models/arm.glb", {0, -1, 5});
    place("Behind", "models/arm.glb", {0, -1, -5});
    place("FarLeft", "models/arm.glb", {-40, -1, 5});
    place("Edge", "models/arm.glb", {3.2f, -1, 5});  // the ribbon's side pokes into view
    render::DrawList list;
    list.gather(world, {240, 360});
    ASSERT_EQ(list.models.opaque.size(), 1u);
    EXPECT_EQ(list.models.opaque[0].count, 2);
    EXPECT_EQ(world.find("Behind")->getComponent<engine::Renderer>()->pose()->computed(), 1);  // only when asked here
}

}  // namespace
