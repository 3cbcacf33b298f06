#include "render/front_end.hpp"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/core/time.hpp"
#include "engine/platform/device.hpp"
#include "engine/world/world.hpp"
#include "render/gl.hpp"
#include "render/gl_surface.hpp"
#include "render/model_renderer.hpp"
#include "render/overlay_renderer.hpp"
#include "render/quad_batch.hpp"
#include "render/render_scale.hpp"
#include "render/render_target.hpp"
#include "render/safe_area_overlay.hpp"
#include "render/screen_keyboard_renderer.hpp"
#include "render/screenshot_writer.hpp"
#include "render/stretch_pass.hpp"
#include "render/text_painter.hpp"
#include "render/texture_cache.hpp"
#include "render/ui_renderer.hpp"
#include "render/window_input.hpp"

namespace render {

namespace {

constexpr int kMaxTarget = 4096;  // llvmpipe and most GPUs take this; bigger screens are drawn smaller

// The device's screen scaled down to fit a desktop, aspect kept.
glm::ivec2 windowSizeFor(const engine::DeviceProfile& p) {
    const glm::vec2 screen(std::max(p.screen.w, 1), std::max(p.screen.h, 1));
    // The 1.0 cap means a small screen is never enlarged. A 1080x2400 screen gives min(1, 1.48,
    // 0.375) = 0.375, so the window is 405x900.
    const float k = std::min({1.0f, 1600.0f / screen.x, 900.0f / screen.y});
    return glm::max(glm::ivec2(screen * k), glm::ivec2(1));
}

}  // namespace

FrontEnd::FrontEnd(engine::World& world) : world_(world) {}

engine::Result<std::unique_ptr<FrontEnd>> FrontEnd::open(engine::World& world, const FrontEndOptions& options) {
    if (options.renderScale)
        if (auto problem = renderScaleProblem(*options.renderScale)) return engine::Error{*problem};
    SurfaceOptions so;
    so.visible = options.visible;
    const glm::ivec2 size = windowSizeFor(world.device().profile());
    so.width = size.x;
    so.height = size.y;
    so.title = world.device().profile().product_name;
    so.fullscreen = options.fullscreen;
    auto surface = GlSurface::open(so);
    if (!surface) return surface.error();
    if (!surface.value()->fullscreenRefused().empty())
        world.logger().warning("Cannot play on the whole screen (" + surface.value()->fullscreenRefused() +
                               "): playing in a window instead.");

    std::unique_ptr<FrontEnd> f(new FrontEnd(world));
    f->surface_ = std::move(surface.value());
    f->target_ = std::make_unique<RenderTarget>();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    f->renderScale_ = options.renderScale;
    f->softwareGl_ = softwareRenderer(renderer ? renderer : "");
    f->quads_ = std::make_unique<QuadBatch>();
    f->stretch_ = std::make_unique<StretchPass>();
    auto warn = [&world](std::string_view text) { world.logger().warning(text); };
    f->textures_ = std::make_unique<TextureCache>(options.dataRoot, warn);
    auto font = Font::load(options.font);
    if (!font) warn(font.error().message + ": texts draw as boxes");
    if (font && !options.boldFont.empty()) {
        auto bold = Font::load(options.boldFont);
        if (bold)
            font.value().setBold(std::make_shared<const Font>(std::move(bold.value())));
        else
            warn(bold.error().message + ": bold texts draw in the regular face");
    }
    f->text_ = std::make_unique<TextPainter>(font ? std::move(font.value()) : Font::boxes());
    f->ui_ = std::make_unique<UiRenderer>(*f->text_);
    f->keyboard_ = std::make_unique<ScreenKeyboardRenderer>(*f->text_);
    f->overlays_ = std::make_unique<OverlayRenderer>(*f->text_, warn);
    f->overlays_->setUnderFullscreen(f->keyboard_.get());
    f->models_ = std::make_unique<ModelRenderer>();
    f->safeArea_ = std::make_unique<SafeAreaOverlay>();
    f->windowInput_ = std::make_unique<WindowInput>(world);
    f->writer_ = std::make_unique<ScreenshotWriter>();
    return f;
}

FrontEnd::~FrontEnd() {
    // GL objects go before their context.
    windowInput_.reset();
    overlays_.reset();
    keyboard_.reset();
    ui_.reset();
    text_.reset();
    textures_.reset();
    quads_.reset();
    stretch_.reset();
    target_.reset();
    sceneTarget_.reset();
    writer_.reset();
    surface_.reset();
}

void FrontEnd::setOverlays(OverlaySource* source) {
    // Drawing and input get the same source, so the overlays on screen are the ones that taps are
    // tested against.
    overlays_->setSource(source);
    windowInput_->setOverlays(source);
}

bool FrontEnd::visible() const { return surface_->visible(); }
bool FrontEnd::displayPacesFrames() const { return surface_->pacesFrames(); }
bool FrontEnd::closed() const { return windowInput_->quitRequested(); }
bool FrontEnd::takeBackgroundToggle() { return windowInput_->takeBackgroundToggle(); }

void FrontEnd::setInBackground(bool away) {
    windowInput_->setInBackground(away);
    overlays_->setInBackground(away);
}

glm::ivec2 FrontEnd::targetSize() const {
    if (surface_->visible()) return surface_->drawableSize();
    // A screen too big for one frame is drawn smaller, its aspect kept so the layout is the same.
    const auto& p = world_.device().profile();
    const glm::vec2 screen(std::max(p.screen.w, 1), std::max(p.screen.h, 1));
    const float k = std::min(1.0f, kMaxTarget / std::max(screen.x, screen.y));
    // A 2160x8192 screen has k = 0.5 and is drawn at 1080x4096. The lower clamp matters for
    // extreme shapes: 10000x1 would round its height of 0.41 down to 0.
    return glm::clamp(glm::ivec2(glm::round(screen * k)), glm::ivec2(1), glm::ivec2(kMaxTarget));
}

void FrontEnd::pumpEvents() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(surface_->window(), &ww, &wh);
    const glm::vec2 drawable(targetSize());
    windowInput_->beforeEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) windowInput_->handle(e, glm::vec2(ww, wh), drawable);
    if (windowInput_->takeFullscreenToggle()) {
        const bool on = !surface_->fullscreen();
        if (!surface_->setFullscreen(on))
            world_.logger().warning(std::string("Cannot ") + (on ? "play on the whole screen" : "leave the whole screen") +
                                    " (" + SDL_GetError() + "): the window stays as it is.");
    }
    engine::InputField* field = windowInput_->editingField();
    if (field)
        ui_->showEditing(field->textComponent.get(), windowInput_->typed());
    else
        ui_->stopEditing();
    keyboard_->setShown(field != nullptr, windowInput_->shifted());
}

void FrontEnd::drawFrame(glm::ivec2 size, FrameInto into) {
    const auto& p = world_.device().profile();
    if (!warnedSize_ && !surface_->visible() && (p.screen.w > kMaxTarget || p.screen.h > kMaxTarget)) {
        warnedSize_ = true;
        world_.logger().warning("Screen " + std::to_string(p.screen.w) + "x" + std::to_string(p.screen.h) +
                                " is larger than the " + std::to_string(kMaxTarget) +
                                " pixels a frame may have a side: drawing it scaled down");
    }
    // The frame target is never bigger than the GL allows; the window is as it is.
    auto frameSize = [&] { return into == FrameInto::Window ? size : target_->size(); };
    auto bindFrame = [&] {
        if (into == FrameInto::Window) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, size.x, size.y);
        } else {
            target_->bind(size);
        }
    };
    // The 3D pass clears what it draws into to its camera's background (one
    // clear a frame: a second costs a software GL a pass over the target);
    // with no camera nothing is drawn and the frame starts from our own colour.
    auto clearUnlessDrawn = [this] {
        if (models_->lastFrame().hasCamera) return false;
        glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    };
    const float scale = sceneScale(size);
    if (scale >= 1.0f) sceneTarget_.reset();
    else if (!sceneTarget_) sceneTarget_ = std::make_unique<RenderTarget>();
    if (sceneTarget_) {
        // The scene at its own size, stretched over the whole frame (no border
        // whatever the rounding), then everything flat drawn sharp on top.
        sceneTarget_->bind(scaledSceneSize(size, scale));
        DrawContext scene{sceneTarget_->size(), *quads_, *textures_};
        quads_->begin(scene.size);
        models_->draw(world_, scene);
        bindFrame();
        // A plain colour needs no stretching. The frame's depth is not cleared:
        // nothing drawn over the stretched scene tests depth.
        if (!clearUnlessDrawn()) stretch_->draw(sceneTarget_->colorTexture(), frameSize());
        quads_->begin(frameSize());
    } else {
        bindFrame();
        quads_->begin(frameSize());
        DrawContext frame{frameSize(), *quads_, *textures_};
        models_->draw(world_, frame);
        clearUnlessDrawn();
    }
    DrawContext ctx{frameSize(), *quads_, *textures_};
    sceneSize_ = sceneTarget_ ? sceneTarget_->size() : ctx.size;
    // The aim mark belongs to the HUD: drawn at the frame's size, sharp at every render scale.
    models_->drawReticle(ctx);
    // What the phone puts over the game (ads, dialogs) comes last, above everything.
    SceneRenderer* passes[] = {ui_.get(), safeArea_.get(), overlays_.get()};
    for (SceneRenderer* pass : passes) pass->draw(world_, ctx);
}

float FrontEnd::sceneScale(glm::ivec2 size) const {
    // Asked for, or what this GL affords at this frame's size (a window may be resized).
    return renderScale_ ? *renderScale_ : defaultRenderScale(softwareGl_, size);
}

void FrontEnd::drawWindowFrame() {
    surface_->setSwapInterval(world_.time().vSyncCount());
    const glm::ivec2 size = surface_->drawableSize();
    // Below render scale 1 the window's framebuffer takes only the stretched
    // scene and the flat passes; at 1 the 3D pass needs its depth buffer.
    if (sceneScale(size) < 1.0f || surface_->windowHasDepth()) {
        drawFrame(size, FrameInto::Window);
    } else {
        drawFrame(size, FrameInto::Target);
        target_->blitToWindow(size);
    }
}

void FrontEnd::present() {
    if (!surface_->visible()) return;
    drawWindowFrame();
    surface_->present();
}

void FrontEnd::screenshot(const std::filesystem::path& file) {
    drawFrame(targetSize(), FrameInto::Target);
    writer_->save(target_->read(), file);
}

void FrontEnd::renderFrame() {
    drawFrame(targetSize(), FrameInto::Target);
    glFinish();
}

int FrontEnd::sceneDrawCalls() const { return models_->drawCalls(); }
int FrontEnd::shadowMapRenders() const { return models_->shadowMapRenders(); }

engine::Status FrontEnd::finish() { return writer_->finish(); }

}  // namespace render
