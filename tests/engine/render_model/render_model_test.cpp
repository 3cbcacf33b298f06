#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/render_model/register_render_model.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "support/frame.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

using test_support::kFrame;

struct RenderScene : ::testing::Test {
    test_support::TempDir dir;
    World w;
    void SetUp() override {
        w.logger().setStderr(false);
        registerRenderModelTypes(w.types());
        w.types().assets().setDataRoot(dir.path());
        test_support::writeFile(dir / "materials/red.json", R"({"name": "Red", "colors": {"_Color": [1, 0, 0, 1]}})");
    }
    Status load(const std::string& objects) {
        auto doc = readSceneJson(w.types(), "level.json", nlohmann::json::parse(R"({"name": "Level", "objects": )" + objects + "}"));
        if (!doc) return doc.error();
        w.activateBuilt(buildScene(w, *doc.value(), w.scenes().activeScene().id));
        return Status::success();
    }
    template <class T>
    T* at(const char* path) {
        return w.find(path)->getComponent<T>();
    }
};

TEST_F(RenderScene, RenderersShareTheirMaterialUntilOneTakesItsOwn) {
    ASSERT_TRUE(load(R"([{"name": "A", "components": [{"type": "Renderer", "material": "materials/red.json"}]},
                        {"name": "B", "components": [{"type": "Renderer", "material": "materials/red.json"}]},
                        {"name": "C", "components": [{"type": "Renderer", "material": {"name": "Unlit"}}]}])")
                    .ok());
    auto *a = at<Renderer>("A"), *b = at<Renderer>("B"), *c = at<Renderer>("C");
    EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);
    a->sharedMaterial->setColor(Color{0, 1, 0, 1});  // an edit of the shared material shows on both
    EXPECT_EQ(b->drawnMaterial()->color(), (Color{0, 1, 0, 1}));
    Material& own = a->material();
    own.setColor(Color{0, 0, 1, 0.5f});
    EXPECT_TRUE(own.instance);
    EXPECT_EQ(&a->material(), &own);  // made once
    EXPECT_EQ(a->drawnMaterial()->color().a, 0.5f);
    EXPECT_EQ(b->drawnMaterial()->color(), (Color{0, 1, 0, 1}));
    EXPECT_FALSE(c->material().hasProperty("_Color"));
    EXPECT_EQ(w.types().readFields(*b)["material"], "materials/red.json");
}

TEST_F(RenderScene, BadMaterialsAndLightsAreSceneErrorsNamingTheField) {
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "Renderer", "material": {"colors": {"_Color": [2, 0, 0]}}})",
         "inline material: colors._Color: channel 0 must be a number from 0 to 1, got 2"},
        {R"({"type": "Renderer", "material": "materials/none.json"})", "materials/none.json"},
        {R"({"type": "Light", "shadows": "Sharp"})", "Sharp"},
        {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
    };
    for (auto c : cases) {
        Status s = load(std::string(R"([{"name": "X", "components": [)") + c.component + "]}]");
        ASSERT_FALSE(s.ok()) << c.component;
        EXPECT_NE(s.error().message.find(c.message), std::string::npos) << s.error().message;
        EXPECT_NE(s.error().message.find("object \"X\""), std::string::npos) << s.error().message;
    }
}

TEST_F(RenderScene, EffectsPlayForTheirDurationLinesKeepTheirPointsLightsTheirShadows) {
    ASSERT_TRUE(load(R"([{"name": "Burst", "components": [{"type": "ParticleEffect", "duration": 0.5, "playOnAwake": false}]},
                        {"name": "Smoke", "components": [{"type": "ParticleEffect", "duration": 0.5, "loop": true}]},
                        {"name": "Beam", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 1, 5]]}]},
                        {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional", "shadows": "Soft"}]}])")
                    .ok());
    auto* burst = at<ParticleEffect>("Burst");
    EXPECT_FALSE(burst->isPlaying());
    ASSERT_TRUE(w.types().invoke(*burst, "Play", nlohmann::json::array()).ok());
    for (int i = 0; i < 29; ++i) w.frame(kFrame);
    EXPECT_TRUE(burst->isPlaying());
    w.frame(kFrame);
    w.frame(kFrame);
    EXPECT_FALSE(burst->isPlaying());
    auto* smoke = at<ParticleEffect>("Smoke");
    EXPECT_TRUE(smoke->isPlaying());
    smoke->Stop();
    EXPECT_FALSE(smoke->isPlaying());
    auto* beam = at<LineRenderer>("Beam");
    EXPECT_EQ(beam->positionCount(), 2);
    beam->setPosition(1, {1, 2, 3});
    beam->setPosition(5, {9, 9, 9});  // outside: ignored
    EXPECT_EQ(beam->getPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(at<Light>("Sun")->shadows, LightShadows::Soft);
}

TEST(CameraModel, RaysAndScreenPointsAgree) {
    World w;
    auto* cam = w.createObject("Cam")->addComponent<Camera>();
    cam->transform().setPosition({1, 2, 3});
    cam->transform().setEulerAngles({0, 90, 0});  // looking along +X
    float cx = cam->pixelWidth() / 2.0f, cy = cam->pixelHeight() / 2.0f;
    Ray centre = cam->screenPointToRay({cx, cy});
    EXPECT_NEAR(centre.direction.x, 1.0f, 1e-5);
    EXPECT_NEAR(centre.origin.x, 1.0f + cam->nearClipPlane, 1e-4);
    glm::vec3 p(11, 4, 5);
    glm::vec3 s = cam->worldToScreenPoint(p);
    EXPECT_NEAR(s.z, 10.0f, 1e-4);
    Ray r = cam->screenPointToRay({s.x, s.y});
    glm::vec3 hit = r.origin + r.direction * glm::distance(r.origin, p);
    EXPECT_NEAR(glm::distance(hit, p), 0.0f, 1e-3);
    EXPECT_LT(cam->worldToScreenPoint({-5, 2, 3}).z, 0.0f);  // behind
}

}  // namespace
}  // namespace engine
