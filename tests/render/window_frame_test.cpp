// Frames in a real window: what the window shows is what a screenshot of the
// same frame reads back, whether the scene is stretched into the window from
// its smaller target, drawn straight into it at render scale 1, or absent
// (a screen with no camera). These need a display: .ci/window_check.sh runs
// them under xvfb-run with PARKOUR_WINDOW_TESTS=1; elsewhere they skip, so
// ./test never opens a window on a developer's desktop.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "png.hpp"
#include "render/gl.hpp"
#include "screen_fixture.hpp"

namespace window_frame {

using render_test::Png;

struct WindowFrame : render_test::ScreenFixture {
    void SetUp() override {
        if (!std::getenv("PARKOUR_WINDOW_TESTS"))
            GTEST_SKIP() << "needs a display: PARKOUR_WINDOW_TESTS=1 xvfb-run -a (as .ci/window_check.sh runs it)";
        // The test program is told to use the offscreen driver; a window needs the display's.
        if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && std::strcmp(d, "offscreen") == 0)
            unsetenv("SDL_VIDEODRIVER");
        ASSERT_NO_FATAL_FAILURE(openWorld(640, 360, "window_"));
    }
    void openWindow(float scale) {
        render::FrontEndOptions o;
        o.visible = true;
        o.dataRoot = engine::dataRoot();
        o.renderScale = scale;
        auto opened = render::FrontEnd::open(world, o);
        ASSERT_TRUE(opened) << opened.error().message;
        fe = std::move(opened.value());
    }
    // The window's back buffer as drawWindowFrame() left it, rows top to bottom.
    std::vector<unsigned char> windowPixels(glm::ivec2 size) {
        std::vector<unsigned char> px(static_cast<std::size_t>(size.x) * size.y * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::vector<unsigned char> flipped(px.size());
        const std::size_t row = static_cast<std::size_t>(size.x) * 4;
        for (int y = 0; y < size.y; ++y)
            std::memcpy(&flipped[y * row], &px[(size.y - 1 - y) * row], row);
        return flipped;
    }
    // The window's frame against a screenshot of the same frame, channel by channel.
    void expectWindowShowsTheShot(const std::string& shotName) {
        fe->drawWindowFrame();
        const glm::ivec2 size = fe->targetSize();
        const std::vector<unsigned char> shown = windowPixels(size);
        const Png shot = shoot(shotName);
        ASSERT_EQ(glm::ivec2(shot.w, shot.h), size);
        int differ = 0, lit = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned char* a = &shown[(static_cast<std::size_t>(y) * size.x + x) * 4];
                const unsigned char* b = shot.at(x, y);
                for (int k = 0; k < 3; ++k) differ += std::abs(a[k] - b[k]) > 2;
                lit += a[0] + a[1] + a[2] > 60;
            }
        EXPECT_EQ(differ, 0) << "channels that differ between the window and the screenshot";
        EXPECT_GT(lit, size.x * size.y / 10) << "the window shows the frame, not a blank";
    }
};

// A still world: nothing moves between the window's frame and the screenshot's.
// Each case again after the window is resized (the frame follows the
// drawable). Xvfb has no window manager to make a window fullscreen, so that
// is not checked here; it changes the drawable's size as a resize does.
TEST_F(WindowFrame, TheWindowShowsWhatAScreenshotOfTheSameFrameShows) {
    struct Case {
        const char* scene;
        float scale;
        const char* shot;
    };
    // The stretched scene last: a front end opened after others must set up its own GL objects.
    for (const Case& c : {Case{"Startup", 0.5f, "splash_half"}, Case{"LevelTest", 1.0f, "level_full"},
                          Case{"LevelTest", 0.5f, "level_half"}}) {
        SCOPED_TRACE(c.shot);
        ASSERT_TRUE(world.scenes().loadScene(c.scene).ok());
        frames(20);
        ASSERT_NO_FATAL_FAILURE(openWindow(c.scale));
        ASSERT_EQ(fe->targetSize(), glm::ivec2(640, 360));
        expectWindowShowsTheShot(c.shot);
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 500, 420);
        // The GL's buffers follow the window at the next swap, as they do in play.
        fe->pumpEvents();
        fe->present();
        ASSERT_EQ(fe->targetSize(), glm::ivec2(500, 420));
        expectWindowShowsTheShot(std::string(c.shot) + "_resized");
        fe.reset();
    }
}

}  // namespace window_frame
