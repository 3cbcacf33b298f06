#include "render/gl_surface.hpp"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>

#include "render/gl.hpp"

namespace render {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

engine::Error sdlError(const std::string& what) { return engine::Error{what + ": " + SDL_GetError()}; }

}  // namespace

engine::Result<std::unique_ptr<GlSurface>> GlSurface::open(const SurfaceOptions& options) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return engine::Error{"a window is already open in this process"};
    // The offscreen driver renders through EGL with no X server or Wayland at all.
    if (options.visible)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    else
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The program has its own SIGINT/SIGTERM handling (a run stops at the end of a frame).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) return sdlError("cannot start SDL video");

    std::unique_ptr<GlSurface> s(new GlSurface());
    s->visible_ = options.visible;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL quietly picks the offscreen or dummy driver when no display opens;
    // a player asking for a window should hear that instead.
    if (options.visible && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(kSubsystems);
        return engine::Error{"no display to open a window on (set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run)"};
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A window draws its frame straight into its own framebuffer, so the 3D
    // pass needs depth there; the offscreen surface draws into targets of its own.
    const int depthBits = options.visible ? 24 : 0, stencilBits = options.visible ? 8 : 0;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
    Uint32 flags =
        SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
    glm::ivec2 size(std::clamp(options.width, 1, 16384), std::clamp(options.height, 1, 16384));
    SDL_Rect usable{};
    // A window bigger than the screen puts its close button and the ads' countdowns off screen.
    if (options.visible && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = fitWindowSize(size, glm::ivec2(usable.w, usable.h));
    if (options.visible && options.fullscreen) {
        s->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                      size.y, flags | SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!s->window_) s->fullscreenRefused_ = SDL_GetError();
    }
    if (!s->window_)
        s->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!s->window_ && depthBits > 0) {
        // A display with no visual that has depth still plays, drawing through a target of its own.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        s->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    }
    if (!s->window_) {
        engine::Error e = sdlError("cannot open a window");
        SDL_QuitSubSystem(kSubsystems);
        return e;
    }
    s->context_ = SDL_GL_CreateContext(s->window_);
    if (!s->context_) {
        engine::Error e = sdlError("cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(s->window_);
        s->window_ = nullptr;
        SDL_QuitSubSystem(kSubsystems);
        return e;
    }
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) s->renderer_ = name;
    if (options.visible) s->windowDepth_ = windowDepthBits() >= 16;
    return s;
}

// What the window's own framebuffer got, whatever was asked for.
int GlSurface::windowDepthBits() {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previous = 0, bits = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR ? bits : 0;
}

glm::ivec2 fitWindowSize(glm::ivec2 wanted, glm::ivec2 usable) {
    const glm::vec2 w(std::max(wanted.x, 1), std::max(wanted.y, 1));
    // Room for the title bar and the frame the window manager adds.
    const glm::vec2 room(std::max(usable.x - 16, 1), std::max(usable.y - 64, 1));
    const float k = std::min({1.0f, room.x / w.x, room.y / w.y});
    return glm::max(glm::ivec2(w * k), glm::ivec2(1));
}

bool GlSurface::setFullscreen(bool on) {
    if (!window_ || !visible_) return false;
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool GlSurface::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

GlSurface::~GlSurface() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

glm::ivec2 GlSurface::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void GlSurface::setSwapInterval(int n) {
    if (n == swapInterval_) return;
    swapInterval_ = n;
    // Drivers that refuse a longer interval still give one refresh; the frame
    // clock paces the rest.
    const bool took = SDL_GL_SetSwapInterval(n > 0 ? std::min(n, 4) : 0) == 0;
    if (!took && n > 0) SDL_GL_SetSwapInterval(1);
    pacing_ = visible_ && took && n > 0 && n <= 4;
}

void GlSurface::present() {
    if (visible_) SDL_GL_SwapWindow(window_);
}

}  // namespace render
