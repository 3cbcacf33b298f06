#include "render/overlay_layout.hpp"

#include "render/rich_text.hpp"
#include "render/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

engine::UiRect box(float x, float y, float w, float h) { return {x, y, std::max(w, 0.0f), std::max(h, 0.0f)}; }

// Lines a text of `chars` characters takes at `size` pixels in `width`: an
// estimate from the average glyph (about half the size), enough to size a
// dialog; the text itself wraps where the font says.
int estimatedLines(std::size_t chars, float size, float width) {
    if (chars == 0) return 0;
    // With size 16 and width 272, 272 / 8.32 is 32.7, so a line holds 32 characters and 100
    // characters take 4 lines. The minimum of 1 avoids dividing by zero in a very narrow box.
    const float perLine = std::max(1.0f, std::floor(width / (size * 0.52f)));
    return static_cast<int>(std::ceil(static_cast<float>(chars) / perLine));
}

}  // namespace

// A 1080 × 1920 target gives 3; the minimum of 1 pixel keeps the unit above zero for an empty
// target.
float overlayUnit(glm::vec2 target) { return std::max(std::min(target.x, target.y), 1.0f) / 360.0f; }

engine::UiRect viewBox(const AdViewShown& v, glm::vec2 device, glm::vec2 target) {
    // Written as !(x > 0) so that NaN sizes are refused as well.
    if (device.x <= 0 || device.y <= 0 || !(v.width > 0) || !(v.height > 0)) return {};
    const glm::vec2 k = target / device;
    const float x0 = std::clamp(v.x * k.x, 0.0f, target.x), x1 = std::clamp((v.x + v.width) * k.x, 0.0f, target.x);
    // The view's y runs down from the top, the box's up from the bottom. With a device height of
    // 1920 and a target height of 960, a view at y 0 and 100 high spans 960 down to 910.
    const float top = std::clamp(target.y - v.y * k.y, 0.0f, target.y);
    const float bottom = std::clamp(target.y - (v.y + v.height) * k.y, 0.0f, target.y);
    return box(x0, bottom, x1 - x0, top - bottom);
}

ViewLabel viewLabel(const std::string& text, const engine::UiRect& r, glm::vec2 target, const Font& font) {
    // A small window at a low density makes a view a few dozen pixels across:
    // the label shrinks to fit it whole, down to a size still read, then ends
    // in "..." rather than spill over the game.
    constexpr float kSmallest = 6.0f;
    const float u = overlayUnit(target);
    ViewLabel l;
    const float margin = std::min(4 * u, r.width * 0.05f);
    l.rect = {r.x + margin, r.y, std::max(r.width - 2 * margin, 0.0f), r.height};
    const float largest = std::max(std::min(r.height * 0.28f, 15 * u), kSmallest);
    l.size = bestFitSize(font, parseRichText(text, engine::Color::white(), false), l.rect, kSmallest, largest);
    l.overflow = engine::Text::OverflowMode::Ellipsis;
    return l;
}

FullscreenLayout layoutFullscreen(glm::vec2 target) {
    const float u = overlayUnit(target);
    FullscreenLayout l;
    l.body = box(0, 0, target.x, target.y);
    const float band = 64 * u;
    l.header = box(0, target.y - band, target.x, band);
    const float side = 44 * u, margin = 10 * u;
    l.close = box(target.x - margin - side, target.y - margin - side, side, side);
    l.countdown = box(16 * u, target.y - band, target.x * 0.6f, band);
    l.title = box(16 * u, target.y * 0.5f, target.x - 32 * u, 80 * u);
    l.details = box(24 * u, target.y * 0.5f - 200 * u, target.x - 48 * u, 190 * u);
    return l;
}

DialogLayout layoutDialog(const DialogShown& d, glm::vec2 target) {
    const float u = overlayUnit(target);
    DialogLayout l;
    l.titleSize = 20 * u;
    l.textSize = 16 * u;
    const float pad = 24 * u;
    const float width = std::min(target.x * 0.88f, 320 * u);
    const float inner = width - 2 * pad;
    float titleH = d.title.empty() ? 0 : l.titleSize * 1.4f * estimatedLines(d.title.size(), l.titleSize, inner);
    float messageH = l.textSize * 1.3f * estimatedLines(d.message.size(), l.textSize, inner);
    const float fieldH = d.type == "prompt" ? 44 * u : 0;
    const float buttonH = 40 * u;
    const float gap = 12 * u;
    // A long text gets what the screen has left, so the buttons stay on it (the text overflows).
    const float fixed = pad + 2 * gap + fieldH + (fieldH > 0 ? gap : 0) + buttonH + pad * 0.5f;
    // The title is limited to what the fixed parts leave, then the message to what remains after
    // the title. On 360 × 640 without a prompt the fixed parts take 24 + 24 + 40 + 12 = 100.
    titleH = std::min({titleH, target.y * 0.2f, std::max(0.0f, target.y - fixed)});
    messageH = std::min({messageH, target.y * 0.45f, std::max(0.0f, target.y - fixed - titleH)});
    const float height = std::min(target.y, pad + titleH + (titleH > 0 ? gap : 0) + messageH +
                                                (messageH > 0 ? gap : 0) + fieldH + (fieldH > 0 ? gap : 0) +
                                                buttonH + pad * 0.5f);
    const float x = (target.x - width) * 0.5f, y = (target.y - height) * 0.5f;
    l.panel = box(x, y, width, height);
    float cursor = y + height - pad;  // going down from the top
    l.title = box(x + pad, cursor - titleH, inner, titleH);
    cursor -= titleH + (titleH > 0 ? gap : 0);
    l.message = box(x + pad, cursor - messageH, inner, messageH);
    cursor -= messageH + (messageH > 0 ? gap : 0);
    l.field = box(x + pad, cursor - fieldH, fieldH > 0 ? inner : 0, fieldH);
    // Buttons on the bottom row, the positive one rightmost, as Android lays them.
    const std::size_t n = std::max<std::size_t>(d.buttons.size(), 1);
    // On that 360 × 640 target inner is 268.8: two buttons get 120 each, three get (268.8 - 24) /
    // 3 = 81.6.
    const float buttonW = std::min(120 * u, (inner - gap * static_cast<float>(n - 1)) / static_cast<float>(n));
    float right = x + width - pad * 0.5f;
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
        l.buttons.push_back(box(right - buttonW, y + pad * 0.5f, buttonW, buttonH));
        right -= buttonW + gap;
    }
    return l;
}

engine::UiRect toastBox(const std::string& message, glm::vec2 target) {
    const float u = overlayUnit(target);
    const float w = std::min(target.x * 0.85f, 300 * u);
    const int lines = std::clamp(estimatedLines(message.size(), kToastTextSize * u, w - 16 * u), 1, 4);
    // At unit 1, two lines make a box 24 + 40 = 64 high, starting 72 above the bottom edge.
    return box((target.x - w) * 0.5f, 72 * u, w, (24 + 20 * static_cast<float>(lines)) * u);
}

ReviewSheetLayout reviewSheetLayout(glm::vec2 target) {
    const float u = overlayUnit(target);
    const float h = std::min(target.y * 0.45f, 190 * u);
    ReviewSheetLayout l;
    l.panel = box(0, 0, target.x, h);
    l.title = box(16 * u, h - 56 * u, target.x - 32 * u, 36 * u);
    l.stars = box(16 * u, h - 112 * u, target.x - 32 * u, 48 * u);
    l.note = box(16 * u, 16 * u, target.x - 32 * u, 40 * u);
    return l;
}

}  // namespace render
