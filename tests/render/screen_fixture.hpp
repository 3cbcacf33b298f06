#pragma once
// The set-up the screenshot tests share: a world with every game type and the
// shipped data on a screen of a given size, the window's drawing opened off
// screen over it, frames on a fixed step, and screenshots written to the
// build's screenshots folder and read back as a Png for checks by content.
//
//   struct MyScreens : render_test::ScreenFixture {
//       void SetUp() override {
//           openWorld(960, 540, "my_");    // statics reset, types, scene loading
//           ...load or build the scene...
//           openDrawing();                 // the off-screen front end over it
//       }
//   };

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/scene_services.hpp"
#include "engine/core/static_state.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/paths.hpp"
#include "engine/world/world.hpp"
#include "png.hpp"
#include "render/front_end.hpp"
#include "render/render_scale.hpp"

namespace render_test {

struct ScreenFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;

    engine::World world;
    std::unique_ptr<render::FrontEnd> fe;
    std::string shotPrefix;  // put before every screenshot's name ("level_", "panel_" ...)

    // The world current, quiet on stderr, on a `w`×`h` screen, with every game type and
    // the shipped scenes loadable.
    void openWorld(int w, int h, std::string prefix) {
        engine::resetStatics();
        shotPrefix = std::move(prefix);
        world.makeCurrent();
        world.logger().setStderr(false);
        engine::DeviceProfile p = world.device().profile();
        p.screen.w = w;
        p.screen.h = h;
        world.device().setProfile(p);
        parkour::app::registerAllTypes(world);
        ASSERT_TRUE(parkour::app::installSceneLoading(world, engine::dataRoot()).ok());
    }
    // The window's drawing, off screen, over what the world holds now, its 3D
    // pass at the game's default render scale for this GL (what players see).
    void openDrawing(std::optional<float> renderScale = std::nullopt) {
        render::FrontEndOptions o;
        o.visible = false;
        o.dataRoot = engine::dataRoot();
        o.renderScale = renderScale;
        auto opened = render::FrontEnd::open(world, o);
        ASSERT_TRUE(opened) << opened.error().message;
        fe = std::move(opened.value());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
    // The screen as drawn now, kept as <prefix><name>.png in the screenshots folder.
    Png shoot(const std::string& name) {
        const std::filesystem::path file = std::filesystem::path(PARKOUR_SCREENSHOTS) / (shotPrefix + name + ".png");
        fe->screenshot(file);
        EXPECT_TRUE(fe->finish());
        return Png(file);
    }
};

}  // namespace render_test
