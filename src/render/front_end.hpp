#pragma once
// The game on a screen: a window (or an offscreen surface for screenshots in
// a headless run), the frame's renderers, the player's input and the
// screenshot writer. The run loop calls pumpEvents() and present() once a
// frame; screenshot() draws the world as it stands into a PNG.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/result.hpp"

namespace engine {
class World;
}

namespace render {

class GlSurface;
class ModelRenderer;
class OverlayRenderer;
class OverlaySource;
class QuadBatch;
class RenderTarget;
class SafeAreaOverlay;
class ScreenKeyboardRenderer;
class ScreenshotWriter;
class SceneRenderer;
class StretchPass;
class TextPainter;
class TextureCache;
class UiRenderer;
class WindowInput;

struct FrontEndOptions {
    bool visible = true;  // false: offscreen, for screenshots with no display
    bool fullscreen = false;  // start on the whole display (F11 switches)
    std::filesystem::path dataRoot;
    std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Bold texts and <b> runs; without it they draw in the regular face.
    std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The 3D pass's share of the frame's size (render/render_scale.hpp): 1 draws the
    // scene straight into the frame; below, into a smaller target stretched over it.
    // The game passes its --render-scale; none: defaultRenderScale() of the GL the window gets, for each frame's size.
    std::optional<float> renderScale;
};

class FrontEnd {
public:
    // An Error when no surface opens (no display, no GL 3.3); the caller falls back to headless.
    static engine::Result<std::unique_ptr<FrontEnd>> open(engine::World& world, const FrontEndOptions& options);
    ~FrontEnd();

    // Takes the window's events into the input state and the UI.
    void pumpEvents();
    // Draws the frame into the window and shows it (a visible front end only).
    void present();
    // Draws the frame into the window's back buffer without showing it: what
    // present() shows, for a check that reads the window's pixels back.
    void drawWindowFrame();
    bool closed() const;
    // F8 since the last call: the app goes to the background or comes back.
    bool takeBackgroundToggle();
    // The app is in the background: the window says so and takes no input but F8.
    void setInBackground(bool away);

    // Draws the world now and queues the PNG; the file is written off the frame.
    void screenshot(const std::filesystem::path& file);
    // Draws the world now into the frame target and waits until the GL has
    // finished it, showing nothing (what a frame costs, for benchmarks).
    void renderFrame();
    // The size the last frame's 3D pass was drawn at (the frame's own at render scale 1).
    glm::ivec2 sceneSize() const { return sceneSize_; }
    // The last frame's 3D draw calls (shadow pass included).
    int sceneDrawCalls() const;
    // Times the shadow map was drawn so far (kept while the course stands still).
    int shadowMapRenders() const;
    // Waits for queued screenshots; an Error names those that failed.
    engine::Status finish();

    // The ads and dialogs drawn over the game and answering its taps; none: nothing over it.
    void setOverlays(OverlaySource* source);

    bool visible() const;
    // The window's swap waits for the display's refresh at the engine's vSyncCount.
    bool displayPacesFrames() const;
    // The size frames are drawn at: the window's, or the device screen's offscreen.
    glm::ivec2 targetSize() const;

private:
    // Where a frame is drawn: the frame target (read back by screenshots and
    // headless frames) or the window's own framebuffer.
    enum class FrameInto { Target, Window };
    explicit FrontEnd(engine::World& world);
    void drawFrame(glm::ivec2 size, FrameInto into);
    // The 3D pass's render scale for a frame of `size`.
    float sceneScale(glm::ivec2 size) const;

    engine::World& world_;
    std::unique_ptr<GlSurface> surface_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<RenderTarget> sceneTarget_;  // the 3D pass below render scale 1; none at 1
    std::optional<float> renderScale_;          // as asked; none: the GL's default for each frame's size
    bool softwareGl_ = false;
    glm::ivec2 sceneSize_{0, 0};
    std::unique_ptr<QuadBatch> quads_;
    std::unique_ptr<StretchPass> stretch_;  // the 3D pass's target over the frame
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ModelRenderer> models_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<ScreenKeyboardRenderer> keyboard_;
    std::unique_ptr<OverlayRenderer> overlays_;
    std::unique_ptr<SafeAreaOverlay> safeArea_;
    std::unique_ptr<WindowInput> windowInput_;
    std::unique_ptr<ScreenshotWriter> writer_;
    bool warnedSize_ = false;
};

}  // namespace render
