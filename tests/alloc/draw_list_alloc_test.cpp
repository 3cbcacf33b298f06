// Gathering a frame of the heaviest level for the window allocates nothing
// once its lists have their size: thirty walking thieves posed, each one's
// contact shadow found below it and its detail chosen by its size on
// screen, the shadow map's box fitted and keyed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/scene_services.hpp"
#include "counting_new.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/character/character_body.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/model_asset.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "render/draw_list.hpp"
#include "support/frame.hpp"

namespace {

using test_support::kFrame;

// One looping state that is also the default, so the animator walks without any parameter being
// set.
constexpr const char* kWalk = R"({"name": "Walk", "parameters": [],
  "clips": [{"name": "Walk", "length": 0.8, "loop": true}],
  "layers": [{"name": "Base", "default": "Walk", "states": [{"name": "Walk", "clip": "Walk"}]}]})";

TEST(SteadyDrawList, TheHeaviestLevelWithThirtyThievesGathersWithoutAllocating) {
    engine::World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    // Set before the level loads, so whatever reads the preference during loading already sees
    // shadows on.
    w.prefs().setInt("AreShadowsOn", 1);
    parkour::app::registerAllTypes(w);
    ASSERT_TRUE(parkour::app::installSceneLoading(w, engine::dataRoot()));
    const engine::SceneInfo* level = w.scenes().info("PoliceChase");
    // The level pointer is tested first, because an unknown name must not reach level->index.
    ASSERT_TRUE(level && w.scenes().loadNow(level->index));
    w.frame(kFrame);
    auto* camera = w.findObjectOfType<engine::Camera>();
    auto* player = w.findObjectOfType<engine::CharacterBody>();
    ASSERT_TRUE(camera && player);
    // The camera's forward is flattened onto the ground and normalised again, so distances along
    // it stay true however the camera is pitched. It must not look straight down, which would
    // leave a zero vector to normalise.
    const glm::vec3 ahead = glm::normalize(glm::vec3(camera->transform().forward().x, 0, camera->transform().forward().z));
    // This is ahead turned a quarter about the y axis: (0, 0, 1) gives (1, 0, 0).
    const glm::vec3 side(ahead.z, 0, -ahead.x);
    const engine::ModelRef thief = engine::loadModelAsset(w.types().assets(), "models/characters/thief_striped.glb");
    const auto walk = engine::parseAnimatorController(nlohmann::json::parse(kWalk), "walk").value();
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* t = w.createObject("Thief");
        // Five rows of six: i / 6 picks the row, 6 to 22 units ahead, and i % 6 the place in it, 4
        // units to either side at most. Thief 13 is in row 2, place 1, so it stands 14 ahead and
        // 2.4 towards the negative side.
        glm::vec3 at = camera->transform().position() + ahead * (6.0f + static_cast<float>(i / 6) * 4) +
                       side * (static_cast<float>(i % 6) - 2.5f) * 1.6f;
        // The height comes from the player, as the point worked out above lies at the camera's
        // height.
        at.y = player->transform().position().y;
        t->transform().setPosition(at);
        t->addComponent<engine::Renderer>()->setModel(thief);
        t->addComponent<engine::Animator>()->setController(walk);
    }
    render::DrawList list;
    // The warm-up moves the world and gathers in turn, so the lists grow to their working size
    // before counting begins.
    for (int i = 0; i < 60; ++i) {
        w.frame(kFrame);
        list.gather(w, {1280, 720});
    }
    ASSERT_GE(list.contactShadows.size(), 31u) << "the thieves, the officer and the level's own";
    bool coarse = false;
    // One batch below full detail is enough. Without it the counted gathers would not show that
    // choosing a coarser model is free of allocations.
    for (const render::ModelBatch& b : list.models.opaque) coarse = coarse || b.detail != render::ModelDetail::Full;
    ASSERT_TRUE(coarse) << "the far rows draw their coarse detail";

    alloc_test::beginCounting();
    // Only gather() is counted: the world stands still here, so an allocation made by w.frame()
    // cannot show up in this figure.
    for (int i = 0; i < 120; ++i) list.gather(w, {1280, 720});
    EXPECT_EQ(alloc_test::endCounting(), 0) << "over 120 gathers";
}

}  // namespace
