/*
 * Turns what the overlay source reports into tinted quads and text, asking it afresh on every
 * draw. The draw method fixes the layering, back to front, and hands each overlay to its own
 * method, which takes its boxes from the overlay_layout functions and scales its text by the
 * target's overlay unit. They all queue through the fill and text helpers into the context's
 * shared batch, so the order of calls is the order on screen. Between frames the renderer keeps
 * only what its setters were given and the set of warnings already sent.
 */
#include "render/overlay_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/color.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"
#include "render/overlay_layout.hpp"
#include "render/quad_batch.hpp"
#include "render/text_painter.hpp"
#include "render/texture_cache.hpp"

namespace render {

using Align = engine::Text::Alignment;

// One row of the format table: the format string to match, the wording to show, the background,
// and the ink that text is drawn in over it.
struct OverlayRenderer::Look {
    const char* format;
    const char* label;
    engine::Color fill;
    engine::Color ink;
};

namespace {

// Every format the ad SDKs put on screen, with the colours that tell them apart.
constexpr engine::Color kDarkInk{0.08f, 0.08f, 0.1f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
const OverlayRenderer::Look kLooks[] = {
    {"banner", "Banner", {0.96f, 0.76f, 0.25f, 1}, kDarkInk},
    {"mrec", "MREC", {0.36f, 0.68f, 0.9f, 1}, kDarkInk},
    {"collapsible_banner", "Collapsible banner", {0.98f, 0.55f, 0.2f, 1}, kDarkInk},
    {"interstitial", "Interstitial ad", {0.16f, 0.22f, 0.55f, 1}, kWhite},
    {"rewarded", "Rewarded ad", {0.1f, 0.42f, 0.24f, 1}, kWhite},
    {"app_open", "App-open ad", {0.42f, 0.16f, 0.36f, 1}, kWhite},
};
const OverlayRenderer::Look kUnknownLook{"", "Ad", {0.35f, 0.35f, 0.38f, 1}, kWhite};

// Built from kLooks, so the warning's list follows the table when a format is added there.
std::string knownFormats() {
    std::string s;
    for (const auto& l : kLooks) s += (s.empty() ? "" : ", ") + std::string(l.format);
    return s;
}

// Darkens for k below 1 and leaves alpha alone: a red of 0.5 at k 0.6 becomes 0.3.
engine::Color shade(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// An empty part is skipped along with its separator, so a view without a placement reads as the
// SDK and the label with no dangling dot.
std::string join(std::initializer_list<std::string> parts) {
    std::string s;
    for (const auto& p : parts)
        if (!p.empty()) s += (s.empty() ? "" : " \u00b7 ") + p;
    return s;
}

}  // namespace

// The whole text is the key: the same problem reported every frame is told once, while a text that
// differs in a single number counts as new. The insert comes first, so a text is remembered even
// when there is no callback to tell.
void OverlayRenderer::warnOnce(const std::string& text) {
    if (warned_.insert(text).second && warn_) warn_(text);
}

// The match is exact, case included. The reference returned points into a table that lives as long
// as the program, so callers may hold it.
const OverlayRenderer::Look& OverlayRenderer::look(const std::string& sdk, const std::string& format) {
    for (const auto& l : kLooks)
        if (format == l.format) return l;
    warnOnce("Ad overlay: the " + sdk + " SDK reports an unknown ad format \"" + format + "\" (known: " +
             knownFormats() + "): drawn as a plain ad");
    return kUnknownLook;
}

void OverlayRenderer::fill(DrawContext& ctx, const engine::UiRect& r, const engine::Color& c) const {
    // Callers may pass a box that shrank to nothing: a view 2 pixels wide with an edge of 1 has an
    // inside of width 0, and only its border colour shows.
    if (r.width <= 0 || r.height <= 0) return;
    const glm::vec2 a = r.min(), b = r.max();
    ctx.quads.add(Quad{{a, {a.x, b.y}, b, {b.x, a.y}}, {0, 0}, {1, 1}, c}, ctx.textures.white().id);
}

void OverlayRenderer::text(DrawContext& ctx, const std::string& s, float size, const engine::UiRect& r,
                           Align alignment, const engine::Color& c) const {
    if (s.empty() || size <= 0) return;
    // Rich text is off here, so angle brackets in a title, a message or a placement are shown as
    // they came.
    painter_.draw(ctx.quads, ctx.textures, parseRichText(s, c, false), size, r, alignment);
}

void OverlayRenderer::draw(engine::World& world, DrawContext& ctx) {
    // With no source the pass underneath still has to be drawn; with one, it waits until the
    // banners are queued.
    if (!source_ && underFullscreen_) underFullscreen_->draw(world, ctx);
    if (source_) {
        const OverlayState state = source_->overlays();
        const auto& p = world.device().profile();
        const glm::vec2 device(p.screen.w, p.screen.h);
        // Later quads cover earlier ones: banners, then the pass underneath, the full-screen ad,
        // the dialog, the review sheet and last the toast. Moving a line here changes what hides
        // what.
        for (const AdViewShown& v : state.views) drawView(v, device, ctx);
        if (underFullscreen_) underFullscreen_->draw(world, ctx);
        if (state.fullscreen) drawFullscreen(*state.fullscreen, ctx);
        if (state.dialog) drawDialog(*state.dialog, ctx);
        if (state.reviewSheet) drawReviewSheet(*state.reviewSheet, ctx);
        if (state.toast) drawToast(*state.toast, ctx);
    }
    // Outside the source check, so the notice covers everything and shows even when no source is
    // set.
    if (inBackground_) drawBackgroundNotice(ctx);
    // The quads above may still be only queued; this draws the rest of them before the pass ends.
    ctx.quads.flush();
}

void OverlayRenderer::drawView(const AdViewShown& v, glm::vec2 device, DrawContext& ctx) {
    const engine::UiRect r = viewBox(v, device, glm::vec2(ctx.size));
    // Less than a pixel either way counts as no size. The warning quotes the reported rectangle,
    // not the clipped one, so a view lying wholly off the screen can be told from one that has no
    // size.
    if (r.width < 1 || r.height < 1) {
        warnOnce("Ad overlay: the " + v.sdk + " SDK's " + v.format + " \"" + v.placement + "\" has no size on screen (" +
                 std::to_string(static_cast<int>(v.width)) + "x" + std::to_string(static_cast<int>(v.height)) +
                 " px at " + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) +
                 "): not drawn");
        return;
    }
    const Look& l = look(v.sdk, v.format);
    const float u = overlayUnit(glm::vec2(ctx.size));
    // A whole number of pixels and at least one: a unit of 1.4 gives 1, a unit of 0.3 also gives 1
    // rather than a border that vanishes.
    const float edge = std::max(1.0f, std::round(u));
    // The border is the full box in a darker shade with the plain fill laid over its inside, so
    // the two calls must stay in this order.
    fill(ctx, r, shade(l.fill, 0.6f));
    fill(ctx, {r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge}, l.fill);
    const std::string label = join({v.sdk, l.label, v.placement}) + (v.expanded ? "\n(expanded: collapses by itself)" : "");
    // Fitted with the painter's own font, the one that draws it below, so the size chosen holds
    // for the glyphs shown.
    const ViewLabel fit = viewLabel(label, r, glm::vec2(ctx.size), painter_.font());
    // Calls the painter directly because the text helper has no way to pass the overflow mode.
    TextStyle style;
    style.overflow = fit.overflow;
    painter_.draw(ctx.quads, ctx.textures, parseRichText(label, l.ink, false), fit.size, fit.rect, Align::MiddleCenter,
                  style);
}

void OverlayRenderer::drawFullscreen(const FullscreenAdShown& ad, DrawContext& ctx) {
    const glm::vec2 target(ctx.size);
    const FullscreenLayout f = layoutFullscreen(target);
    const float u = overlayUnit(target);
    const Look& l = look(ad.sdk, ad.format);
    fill(ctx, f.body, l.fill);
    fill(ctx, f.header, {0, 0, 0, 0.35f});
    // Rounded up, so 4.2 seconds reads as 5 and the count reaches 0 only when the time is spent; a
    // negative rest is held at 0 and reads "Closing".
    const int left = static_cast<int>(std::ceil(std::max(ad.secondsLeft, 0.0)));
    text(ctx, left > 0 ? "Closes in " + std::to_string(left) + " s" : "Closing", 16 * u, f.countdown,
         Align::MiddleLeft, l.ink);
    if (ad.closableIn > 0) {
        // As on a phone: the close button comes after a few seconds.
        const int wait = static_cast<int>(std::ceil(ad.closableIn));
        // The wait is drawn in the close button's own box, so the cross later appears exactly
        // where the number was. Rounding up means 0.3 seconds still shows 1.
        fill(ctx, f.close, {0, 0, 0, 0.35f});
        text(ctx, std::to_string(wait), 22 * u, f.close, Align::MiddleCenter, l.ink);
    } else {
        fill(ctx, f.close, {0.95f, 0.95f, 0.95f, 1});
        text(ctx, "\u00d7", 30 * u, f.close, Align::MiddleCenter, kDarkInk);
    }
    text(ctx, l.label, 34 * u, f.title, Align::MiddleCenter, l.ink);
    // Missing names get a placeholder, so each line keeps its place in the block.
    std::string details = "placement: " + (ad.placement.empty() ? std::string("(none)") : ad.placement) +
                          "\nnetwork: " + (ad.network.empty() ? std::string("(unknown)") : ad.network) +
                          "\nSDK: " + ad.sdk;
    if (ad.format == "rewarded") details += "\n\nThe reward is granted only when the ad is watched to the end.";
    details += "\n\nTap the ad to visit the advertiser; \u00d7 closes it.";
    text(ctx, details, 16 * u, f.details, Align::UpperCenter, l.ink);
}

void OverlayRenderer::drawDialog(const DialogShown& d, DrawContext& ctx) {
    const glm::vec2 target(ctx.size);
    const DialogLayout l = layoutDialog(d, target);
    const float u = overlayUnit(target);
    const engine::Color accent{0.0f, 0.47f, 0.42f, 1}, grey{0.45f, 0.45f, 0.47f, 1};
    // The dimming covers the whole target and must come before the panel, or it would darken the
    // dialog too.
    fill(ctx, {0, 0, target.x, target.y}, {0, 0, 0, 0.5f});  // the system dims what is behind a dialog
    fill(ctx, l.panel, {0.98f, 0.98f, 0.98f, 1});
    text(ctx, d.title, l.titleSize, l.title, Align::UpperLeft, kDarkInk);
    text(ctx, d.message, l.textSize, l.message, Align::UpperLeft, {0.25f, 0.25f, 0.27f, 1});
    if (l.field.height > 0) {
        const bool empty = d.text.empty();
        // An empty field shows the hint in grey; otherwise the typed text is followed by a bar
        // that stands for the cursor.
        text(ctx, empty ? d.hint : d.text + "|", l.textSize, l.field, Align::MiddleLeft,
             empty ? grey : kDarkInk);
        // With y up, the field's y is its bottom edge, so this thin strip underlines it.
        fill(ctx, {l.field.x, l.field.y, l.field.width, std::max(1.0f, 2 * u)}, accent);
    }
    // Box i belongs to label i. Stopping at the shorter list keeps both indexes in range.
    for (std::size_t i = 0; i < l.buttons.size() && i < d.buttons.size(); ++i) {
        fill(ctx, l.buttons[i], {0.92f, 0.95f, 0.94f, 1});
        text(ctx, d.buttons[i], l.textSize, l.buttons[i], Align::MiddleCenter, accent);
    }
}

void OverlayRenderer::drawBackgroundNotice(DrawContext& ctx) {
    const glm::vec2 target(ctx.size);
    const float u = overlayUnit(target);
    fill(ctx, {0, 0, target.x, target.y}, {0, 0, 0, 0.7f});
    text(ctx, "The game is in the background.\nPress F8 to bring it back.", 18 * u, {0, 0, target.x, target.y},
         Align::MiddleCenter, kWhite);
}

// The store's own sheet, as the phone shows it over the app: white across the
// bottom, the app's name, five stars to tap and the store's note.
void OverlayRenderer::drawReviewSheet(const std::string& app, DrawContext& ctx) {
    const glm::vec2 target(ctx.size);
    const ReviewSheetLayout l = reviewSheetLayout(target);
    const float u = overlayUnit(target);
    fill(ctx, {0, 0, target.x, target.y}, {0, 0, 0, 0.35f});
    fill(ctx, l.panel, {1, 1, 1, 1});
    const engine::Color dark{0.13f, 0.13f, 0.15f, 1};
    text(ctx, "Rate " + (app.empty() ? std::string("this app") : app), 20 * u, l.title, Align::MiddleCenter, dark);
    // Five star buttons (the baked font has no star glyph): blue tiles, 1 to 5.
    const float side = l.stars.height, gap = 12 * u;
    // Centres five tiles and four gaps in the row. With a unit of 1, tiles of 40 and a row of 300,
    // they take 200 + 48, and half of the remaining 52 puts the first tile 26 in.
    float x = l.stars.x + (l.stars.width - 5 * side - 4 * gap) * 0.5f;
    for (int i = 1; i <= 5; ++i, x += side + gap) {
        const engine::UiRect tile{x, l.stars.y, side, side};
        fill(ctx, tile, {0.1f, 0.45f, 0.9f, 1});
        text(ctx, std::to_string(i), 22 * u, tile, Align::MiddleCenter, kWhite);
    }
    text(ctx, "Reviews are public. Simulated review sheet.", 12 * u, l.note, Align::MiddleCenter,
         {0.4f, 0.4f, 0.45f, 1});
}

void OverlayRenderer::drawToast(const std::string& message, DrawContext& ctx) {
    const glm::vec2 target(ctx.size);
    const engine::UiRect r = toastBox(message, target);
    const float u = overlayUnit(target);
    fill(ctx, r, {0.2f, 0.2f, 0.22f, 0.92f});
    // The text box is inset by 8 units on the left and right, hence 16 off the width.
    text(ctx, message, kToastTextSize * u, {r.x + 8 * u, r.y, r.width - 16 * u, r.height}, Align::MiddleCenter,
         kWhite);
}

}  // namespace render
