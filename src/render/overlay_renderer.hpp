#pragma once
// Draws what the phone puts over the game, above everything else: banners and
// MRECs where their SDK laid them out, each labelled with its SDK, format and
// placement; the full-screen ad with its format, placement, network, the
// seconds left and a close button; the system's dialogs and toasts. What is
// on show comes from an OverlaySource each frame.
//
// Bad reports draw a fallback and say so once: an unknown format is drawn as
// a plain grey ad, a view with no size is not drawn.

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/color.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "render/overlay_model.hpp"
#include "render/scene_renderer.hpp"


namespace render {

class TextPainter;

class OverlayRenderer final : public SceneRenderer {
public:
    using Warn = std::function<void(std::string_view)>;
    OverlayRenderer(const TextPainter& painter, Warn warn) : painter_(painter), warn_(std::move(warn)) {}

    void setSource(OverlaySource* source) { source_ = source; }
    // Drawn over the banners and under a full-screen ad or dialog (the on-screen keyboard); null: none.
    void setUnderFullscreen(SceneRenderer* pass) { underFullscreen_ = pass; }
    // The app is in the background (F8): the frame is dimmed and says how to come back.
    void setInBackground(bool away) { inBackground_ = away; }
    void draw(engine::World& world, DrawContext& ctx) override;

    struct Look;  // a format's label and colours

private:
    const Look& look(const std::string& sdk, const std::string& format);
    void warnOnce(const std::string& text);
    void drawView(const AdViewShown& v, glm::vec2 device, DrawContext& ctx);
    void drawFullscreen(const FullscreenAdShown& ad, DrawContext& ctx);
    void drawDialog(const DialogShown& d, DrawContext& ctx);
    void drawToast(const std::string& text, DrawContext& ctx);
    void drawReviewSheet(const std::string& app, DrawContext& ctx);
    void drawBackgroundNotice(DrawContext& ctx);
    void fill(DrawContext& ctx, const engine::UiRect& r, const engine::Color& c) const;
    void text(DrawContext& ctx, const std::string& s, float size, const engine::UiRect& r, engine::Text::Alignment alignment,
              const engine::Color& c) const;

    const TextPainter& painter_;
    Warn warn_;
    OverlaySource* source_ = nullptr;
    SceneRenderer* underFullscreen_ = nullptr;
    bool inBackground_ = false;
    std::set<std::string> warned_;
};

}  // namespace render
