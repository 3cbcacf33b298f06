// The 3D pass at a render scale below 1: drawn into a smaller target and
// stretched over the whole frame, while the UI stays drawn at full size.

#include "render/render_scale.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/render_model/camera.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "png.hpp"
#include "render/front_end.hpp"
#include "render/gl.hpp"
#include "support/temp_dir.hpp"

namespace {

using render_test::Png;

bool near(const unsigned char* a, const unsigned char* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 12) return false;
    return true;
}

// Pixels along row y from x0 to x1 that are neither the colour at x0 nor the
// colour at x1: the width of the edges between them, 0 for a sharp edge.
int blendedPixels(const Png& shot, int y, int x0, int x1) {
    const unsigned char* a = shot.at(x0, y);
    const unsigned char* b = shot.at(x1, y);
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += !near(shot.at(x, y), a) && !near(shot.at(x, y), b) ? 1 : 0;
    return n;
}

// A red cube straight ahead of the camera, and a white UI square in the top left
// (178 to 356 pixels from the corner on the 1920×1080 default screen).
class ScaledScene : public engine::test::MenuScreen {
protected:
    void SetUp() override {
        MenuScreen::SetUp();
        world.logger().setStderr(false);
        world.createObject("Camera")->addComponent<engine::Camera>();  // at the origin, looking along +Z
        engine::GameObject* cube = world.createObject("Cube");
        cube->transform().setPosition({0, 0, 4});
        auto* r = cube->addComponent<engine::Renderer>();
        r->sharedMaterial = std::make_shared<engine::Material>();
        r->sharedMaterial->setColor({1, 0, 0, 1});
        auto* rect = play->getComponent<engine::RectTransform>();
        rect->setAnchorMin({0, 1});
        rect->setAnchorMax({0, 1});
        rect->setAnchoredPosition({150, -150});
        rect->setSizeDelta({100, 100});
        playImage->color = engine::Color::white();
    }

    Png shoot(std::optional<float> scale, glm::ivec2* sceneSize = nullptr) {
        render::FrontEndOptions o;
        o.visible = false;
        o.dataRoot = tmp.path();
        o.renderScale = scale;
        auto fe = render::FrontEnd::open(world, o);
        EXPECT_TRUE(fe) << fe.error().message;
        if (!fe) return Png(tmp / "none.png");
        const auto file = tmp / ("scale_" + (scale ? std::to_string(*scale) : std::string("default")) + ".png");
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        drawnBy = name ? name : "";
        fe.value()->screenshot(file);
        EXPECT_TRUE(fe.value()->finish());
        if (sceneSize) *sceneSize = fe.value()->sceneSize();
        return Png(file);
    }

    test_support::TempDir tmp;
    std::string drawnBy;  // GL_RENDERER of the last shot's GL
};

TEST_F(ScaledScene, HalfScaleDrawsTheSceneAtHalfSizeOverTheWholeFrameWithTheUiSharp) {
    glm::ivec2 fullScene{}, halfScene{};
    const Png full = shoot(1.0f, &fullScene);
    const Png half = shoot(0.5f, &halfScene);
    ASSERT_EQ(full.w, 1920);  // the device's default screen
    ASSERT_EQ(half.w, full.w);
    ASSERT_EQ(half.h, full.h);
    EXPECT_EQ(fullScene, glm::ivec2(full.w, full.h));
    EXPECT_EQ(halfScene, glm::ivec2(full.w / 2, full.h / 2));

    // The scene fills the frame: the far corners and edges show the background as at full scale (no border).
    for (glm::ivec2 p : {glm::ivec2(full.w - 1, 0), glm::ivec2(full.w - 1, full.h - 1), glm::ivec2(full.w / 2, full.h - 1),
                         glm::ivec2(full.w - 1, full.h / 2)})
        EXPECT_TRUE(near(half.at(p.x, p.y), full.at(p.x, p.y))) << "at " << p.x << "," << p.y;
    const unsigned char* centre = half.at(half.w / 2, half.h / 2);
    EXPECT_GT(centre[0], 60);  // the red cube, lit or in shade
    EXPECT_LT(centre[1], 20);

    // The cube's right edge along a few rows: one pixel wide drawn at full
    // size, a blend stretched over more at half. The UI square's right edge
    // (x = 356) stays as sharp as at full size.
    int cubeFull = 0, cubeHalf = 0, uiFull = 0, uiHalf = 0;
    for (int dy = -40; dy <= 40; dy += 10) {
        const int y = full.h / 2 + dy;
        cubeFull += blendedPixels(full, y, full.w / 2, full.w - 1);
        cubeHalf += blendedPixels(half, y, half.w / 2, half.w - 1);
        uiFull += blendedPixels(full, 267 + dy, 300, 420);
        uiHalf += blendedPixels(half, 267 + dy, 300, 420);
    }
    EXPECT_LE(cubeFull, 9);
    EXPECT_GE(cubeHalf, cubeFull + 9) << "the half-size scene was not blurred by the stretch";
    EXPECT_EQ(uiHalf, uiFull) << "the UI was drawn at the scene's size";
    EXPECT_LE(uiHalf, 9);
    EXPECT_GT(half.count(190, 190, 340, 340, render_test::nearWhite), 150 * 150 - 10);
}

// Unless told otherwise the scene is drawn at the GL's own default: on
// Mesa's software rasterisers a budget of scene pixels, so a small frame is
// drawn whole and a large one at a fraction; on a GPU the whole frame.
TEST_F(ScaledScene, WithoutAScaleTheGlsDefaultIsDrawn) {
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer (swrast)"})
        EXPECT_TRUE(render::softwareRenderer(software)) << software;
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2", ""})
        EXPECT_FALSE(render::softwareRenderer(gpu)) << gpu;
    const struct {
        glm::ivec2 frame;
        bool software;
        float scale;
    } cases[] = {{{1280, 720}, true, render::kSoftwareRenderScale},
                 {{1920, 1080}, true, 0.25f},
                 {{1600, 900}, true, 0.3f},
                 {{640, 360}, true, 0.75f},
                 {{320, 240}, true, 1.0f},          // under the budget: the whole frame
                 {{8000, 8000}, true, render::kMinRenderScale},
                 {{0, 0}, true, 1.0f},
                 {{1920, 1080}, false, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(render::defaultRenderScale(c.software, c.frame), c.scale) << c.frame.x << "x" << c.frame.y;

    glm::ivec2 scene{};
    const Png shot = shoot(std::nullopt, &scene);
    // This machine's GL is llvmpipe; on a GPU the scene is the frame.
    const float expected = render::defaultRenderScale(render::softwareRenderer(drawnBy), {shot.w, shot.h});
    EXPECT_EQ(scene, render::scaledSceneSize({shot.w, shot.h}, expected)) << drawnBy;
    EXPECT_GT(shot.at(shot.w / 2, shot.h / 2)[0], 60);  // the red cube
}

TEST(RenderScale, ABadScaleIsRefusedNamingIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float bad : {0.0f, -0.5f, nan, inf, 1.5f, 0.1f}) {
        const auto problem = render::renderScaleProblem(bad);
        ASSERT_TRUE(problem) << bad;
        EXPECT_NE(problem->find("render scale"), std::string::npos) << *problem;
    }
    EXPECT_NE(render::renderScaleProblem(nan)->find("nan"), std::string::npos);
    EXPECT_NE(render::renderScaleProblem(1.5f)->find("1.5"), std::string::npos);
    for (float good : {render::kMinRenderScale, 0.5f, render::kSoftwareRenderScale, 1.0f})
        EXPECT_FALSE(render::renderScaleProblem(good)) << good;

    // The front end refuses to open on one, saying why.
    engine::World world;
    world.logger().setStderr(false);
    render::FrontEndOptions o;
    o.visible = false;
    o.renderScale = 0;
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_FALSE(fe);
    EXPECT_NE(fe.error().message.find("render scale 0 "), std::string::npos) << fe.error().message;
}

TEST(RenderScale, TheSceneSizeRoundsAndNeverVanishes) {
    EXPECT_EQ(render::scaledSceneSize({1280, 720}, 0.7f), glm::ivec2(896, 504));
    EXPECT_EQ(render::scaledSceneSize({1281, 1}, 0.5f), glm::ivec2(641, 1));
    EXPECT_EQ(render::scaledSceneSize({1280, 720}, 1.0f), glm::ivec2(1280, 720));
}

}  // namespace
