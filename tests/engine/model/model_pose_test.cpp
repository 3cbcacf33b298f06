#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/animation/register_animation.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render_model/bone_attachment.hpp"
#include "engine/render_model/model_pose.hpp"
#include "engine/render_model/register_render_model.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/world/world.hpp"
#include "gltf_fixture.hpp"
#include "support/frame.hpp"
#include "support/temp_dir.hpp"
#include "support/warnings.hpp"

namespace engine {
namespace {

// Walk loops on the base layer and cross-fades into Wave over 0.5 s when
// "Wave" is set; the Arms layer (weight 0 until a test raises it) plays Wave
// over whatever the base layer does. "Dance" is a clip the model lacks.
constexpr const char* kController = R"({"name": "Arm",
  "parameters": [{"name": "Wave", "type": "bool"}, {"name": "Dance", "type": "bool"}],
  "clips": [{"name": "Walk", "length": 1, "loop": true}, {"name": "Wave", "length": 1}, {"name": "Dance", "length": 1}],
  "layers": [{"name": "Base", "default": "Walk",
              "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Wave", "clip": "Wave"}, {"name": "Dance", "clip": "Dance"}],
              "transitions": [{"from": "Walk", "to": "Wave", "when": [{"parameter": "Wave", "mode": "If"}], "duration": 0.5},
                              {"from": "Any", "to": "Dance", "when": [{"parameter": "Dance", "mode": "If"}]}]},
             {"name": "Arms", "weight": 0, "default": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]}]})";

struct ModelScene : ::testing::Test {
    test_support::TempDir dir;
    World w;
    std::vector<std::string> warnings;
    void SetUp() override {
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
        registerRenderModelTypes(w.types());
        registerAnimationTypes(w.types());
        w.types().assets().setDataRoot(dir.path());
        test_support::writeFile(dir / "models/arm.glb", test_support::GltfFixture::arm().glb());
    }
    Status load(const std::string& objects) {
        auto doc = readSceneJson(w.types(), "level.json",
                                 nlohmann::json::parse(R"({"name": "Level", "objects": )" + objects + "}"));
        if (!doc) return doc.error();
        w.activateBuilt(buildScene(w, *doc.value(), w.scenes().activeScene().id));
        return Status::success();
    }
    // The arm at (3, 0, 0) with its animator, and a gun 0.5 m along the hand bone.
    void loadArm() {
        ASSERT_TRUE(load(std::string(R"([{"name": "Arm", "position": [3, 0, 0], "components": [
                {"type": "Renderer", "model": "models/arm.glb"}, {"type": "Animator", "controller": )") +
                         kController + R"(}],
              "children": [{"name": "Gun", "position": [0, 0.5, 0], "components": [{"type": "BoneAttachment", "bone": "Hand"}]}]}])")
                        .ok());
    }
    Renderer& arm() { return *w.find("Arm")->getComponent<Renderer>(); }
    Animator& animator() { return *w.find("Arm")->getComponent<Animator>(); }
    glm::mat4 node(const char* name) {
        const ModelPose* pose = arm().pose();
        EXPECT_NE(pose, nullptr);
        return pose ? pose->nodes()[static_cast<std::size_t>(arm().model->nodeIndex(name))] : glm::mat4(1.0f);
    }
    // How far the hand has turned from upright, in degrees.
    float handAngle() {
        const glm::vec3 up = glm::normalize(glm::vec3(node("Hand")[1]));
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }
};

TEST_F(ModelScene, WalkPlaysInPlaceWithRootMotionOff) {
    loadArm();
    animator().advance(0.5f);
    const glm::vec3 root(node("Upper")[3]);
    // The clip moves the root 1 m across and 2 m forward per second: only its 0.5 m rise is kept.
    EXPECT_NEAR(root.x, 0.0f, 1e-5f);
    EXPECT_NEAR(root.y, 0.25f, 1e-5f);
    EXPECT_NEAR(root.z, 0.0f, 1e-5f);
    EXPECT_NEAR(node("Hand")[3].y, 1.25f, 1e-5f);
    // A second question with the animator unchanged costs nothing.
    const int computed = arm().pose()->computed();
    arm().pose();
    EXPECT_EQ(arm().pose()->computed(), computed);
    // The palette: joint × inverse bind; the hand's rest offset cancels, leaving the root's rise.
    const auto& palette = arm().pose()->palette(0);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_NEAR(palette[1][3].y, 0.25f, 1e-5f);
}

TEST_F(ModelScene, TransitionsCrossFadeOverTheirDurationThenPlayTheNewClip) {
    loadArm();
    animator().advance(0.25f);
    animator().setBool("Wave", true);
    animator().advance(0.0f);  // the transition is taken: the fade begins
    ASSERT_EQ(animator().currentStateName(), "Wave");
    EXPECT_NEAR(handAngle(), 0.0f, 1e-3f);  // nothing of Wave shows yet
    animator().advance(0.25f);
    // Halfway: Wave alone would have turned the hand 22.5°; the fade shows half of it.
    EXPECT_NEAR(handAngle(), 11.25f, 0.05f);
    EXPECT_GT(node("Upper")[3].y, 0.0f);  // the walk's rise fading out
    animator().advance(0.5f);
    EXPECT_NEAR(handAngle(), 67.5f, 0.05f);  // the fade is over: Wave at 0.75 s
    EXPECT_NEAR(node("Upper")[3].y, 0.0f, 1e-5f);
    animator().advance(1.0f);
    EXPECT_NEAR(handAngle(), 90.0f, 0.05f);  // a clip that does not loop holds its end
}

TEST_F(ModelScene, UpperLayersOverrideOnlyTheirNodesByTheirWeight) {
    loadArm();
    animator().setLayerWeight(1, 0.5f);
    animator().advance(0.5f);
    EXPECT_NEAR(handAngle(), 22.5f, 0.05f);          // half of Wave's 45° at 0.5 s
    EXPECT_NEAR(node("Upper")[3].y, 0.25f, 1e-5f);  // the base layer's walk, untouched by the layer
}

TEST_F(ModelScene, AttachmentsFollowTheirBoneHeadlessThroughTheHierarchy) {
    loadArm();
    animator().setBool("Wave", true);
    for (int i = 0; i < 120; ++i) w.frame(test_support::kFrame);  // well past the fade and the clip's end
    // The hand turned 90° towards the model's right: 0.5 m along it is 0.5 m across.
    const glm::vec3 gun = w.find("Arm/Gun")->transform().position();
    EXPECT_NEAR(gun.x, 3.5f, 1e-3f);
    EXPECT_NEAR(gun.y, 1.0f, 1e-3f);
    EXPECT_NEAR(gun.z, 0.0f, 1e-3f);
    // The object's own turn carries the bone with it.
    w.find("Arm")->transform().setEulerAngles({0, 90, 0});
    w.frame(test_support::kFrame);
    EXPECT_NEAR(w.find("Arm/Gun")->transform().position().z, -0.5f, 1e-3f);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ModelScene, RenderersShareOneReadOfAFileAndBrokenOnesWarnOnce) {
    test_support::writeFile(dir / "models/junk.glb", "not a model at all");
    std::filesystem::create_directories(dir / "models/folder.glb");
    ASSERT_TRUE(load(R"([{"name": "A", "components": [{"type": "Renderer", "model": "models/arm.glb"}]},
                        {"name": "B", "components": [{"type": "Renderer", "model": "models/arm.glb"}]},
                        {"name": "C", "components": [{"type": "Renderer", "model": "models/junk.glb"}]},
                        {"name": "D", "components": [{"type": "Renderer", "model": "models/junk.glb"}]},
                        {"name": "E", "components": [{"type": "Renderer", "model": "models/gone.glb"}]},
                        {"name": "F", "components": [{"type": "Renderer", "model": "../escape.glb"}]},
                        {"name": "H", "components": [{"type": "Renderer", "model": "models/arm.glb\u0000.glb"}]},
                        {"name": "I", "components": [{"type": "Renderer", "model": "models/folder.glb"}]},
                        {"name": "J", "components": [{"type": "Renderer", "model": "models/two\nlines\u001b[2J.glb"}]},
                        {"name": "G", "children": [{"name": "Gun", "components": [{"type": "BoneAttachment", "bone": "Hand"}]}]}])")
                    .ok());
    EXPECT_EQ(w.find("A")->getComponent<Renderer>()->model, w.find("B")->getComponent<Renderer>()->model);
    EXPECT_TRUE(w.find("C")->getComponent<Renderer>()->model->broken());
    EXPECT_EQ(w.find("C")->getComponent<Renderer>()->pose(), nullptr);
    w.frame(test_support::kFrame);
    w.frame(test_support::kFrame);
    ASSERT_EQ(warnings.size(), 7u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("models/junk.glb: is not a glTF file (neither glTF JSON nor .glb) (drawn as a capsule)"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("models/gone.glb: is not there"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("leaves the data root"), std::string::npos) << warnings[2];
    // The file calls would stop at the NUL and read arm.glb.
    EXPECT_NE(warnings[3].find("asset path \"models/arm.glb\\u0000.glb\" holds a NUL character"), std::string::npos)
        << warnings[3];
    // Not "is not there" for what is there but is no file.
    EXPECT_NE(warnings[4].find("models/folder.glb: is a folder, not a file"), std::string::npos) << warnings[4];
    // A name's line break or terminal escape stays out of the log: one line, plain text.
    EXPECT_NE(warnings[5].find("models/two\\u000alines\\u001b[2J.glb: is not there"), std::string::npos) << warnings[5];
    EXPECT_EQ(warnings[6], "BoneAttachment on \"G/Gun\": no model above it to find bone \"Hand\" in");
}

TEST_F(ModelScene, AClipTheModelLacksOrAModelWithoutASkinIsOneWarningAndTheRestPose) {
    loadArm();
    animator().setBool("Dance", true);
    animator().advance(0.1f);
    EXPECT_NEAR(node("Upper")[3].y, 0.0f, 1e-6f);
    animator().advance(0.1f);
    node("Upper");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("has no clip \"Dance\" for the animator on \"Arm\" (clips: Wave, Walk)"), std::string::npos)
        << warnings[0];

    test_support::GltfFixture rigid = test_support::GltfFixture::arm();
    rigid.doc["nodes"][2].erase("skin");
    test_support::writeFile(dir / "models/rigid.gltf", rigid.gltf());
    ASSERT_TRUE(load(std::string(R"([{"name": "Statue", "components": [{"type": "Renderer", "model": "models/rigid.gltf"},
                                      {"type": "Animator", "controller": )") + kController + "}]}]")
                    .ok());
    w.frame(test_support::kFrame);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("models/rigid.gltf: has no skin, so the animator on \"Statue\" cannot bend it (drawn rigid)"),
              std::string::npos)
        << warnings[1];
}

// A piece that only ever plays one clip loops it on game time with no controller.
TEST_F(ModelScene, ARendererLoopsItsClipWithoutAnAnimator) {
    ASSERT_TRUE(load(R"([{"name": "Flag", "components": [{"type": "Renderer", "model": "models/arm.glb", "clip": "Wave"}]},
                        {"name": "Odd", "components": [{"type": "Renderer", "model": "models/arm.glb", "clip": "Flap"}]}])")
                    .ok());
    auto* flag = w.find("Flag")->getComponent<Renderer>();
    auto angle = [&] {
        const glm::mat4 hand = flag->pose()->nodes()[static_cast<std::size_t>(flag->model->nodeIndex("Hand"))];
        return glm::degrees(std::acos(std::clamp(glm::normalize(glm::vec3(hand[1])).y, -1.0f, 1.0f)));
    };
    EXPECT_NEAR(angle(), 0.0f, 1e-3f);
    for (int i = 0; i < 30; ++i) w.frame(test_support::kFrame);
    EXPECT_NEAR(angle(), 45.0f, 0.1f);  // 0.5 s into the 1 s clip
    for (int i = 0; i < 60; ++i) w.frame(test_support::kFrame);
    EXPECT_NEAR(angle(), 45.0f, 0.1f);  // 1.5 s: round again
    w.find("Odd")->getComponent<Renderer>()->pose();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("has no clip \"Flap\" to loop"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace engine
