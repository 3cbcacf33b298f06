#pragma once
// An SDL window with an OpenGL 3.3 core context: a visible one to play in, or
// a hidden one on SDL's offscreen driver (EGL, no display needed) to render
// screenshots in a headless run. One surface per process at a time.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/result.hpp"

struct SDL_Window;

namespace render {

struct SurfaceOptions {
    bool visible = true;  // false: offscreen, no display needed
    int width = 540;      // the size asked for; a visible window is shrunk to fit the display
    int height = 960;
    bool fullscreen = false;  // the whole display (falls back to a window when the mode cannot be set)
    std::string title = "Police Parkour";
};

// `wanted` scaled down, aspect kept, to fit inside `usable` (the display's
// usable area: no taskbar), leaving room for the window's title bar; never
// scaled up, never below one pixel.
glm::ivec2 fitWindowSize(glm::ivec2 wanted, glm::ivec2 usable);

class GlSurface {
public:
    // An Error saying why no surface could open (no display, no GL 3.3).
    static engine::Result<std::unique_ptr<GlSurface>> open(const SurfaceOptions& options);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    // Switches between the whole display and a window; false (with the window
    // kept as it was) when the display refuses the mode.
    bool setFullscreen(bool on);
    bool fullscreen() const;
    GlSurface& operator=(const GlSurface&) = delete;

    // The window's size in pixels; never below 1×1 (a minimised window reports 0).
    glm::ivec2 drawableSize() const;
    bool visible() const { return visible_; }
    // 0: no vertical sync; n > 0: wait for the nth display refresh (falls back to 1 or 0).
    void setSwapInterval(int n);
    // Whether the swap waits for the refresh as the last setSwapInterval asked.
    bool pacesFrames() const { return pacing_; }
    void present();
    SDL_Window* window() const { return window_; }
    const std::string& rendererName() const { return renderer_; }
    // A visible window whose own framebuffer has a depth buffer, so a frame can
    // be drawn straight into it, 3D pass and all.
    bool windowHasDepth() const { return windowDepth_; }

private:
    GlSurface() = default;
    static int windowDepthBits();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool visible_ = true;
    int swapInterval_ = -1;
    bool pacing_ = false;
    bool windowDepth_ = false;
    std::string renderer_;
    std::string fullscreenRefused_;  // why the display refused the whole screen at the start, if it did

public:
    const std::string& fullscreenRefused() const { return fullscreenRefused_; }
};

}  // namespace render
