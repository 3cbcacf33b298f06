#include "render/ui_renderer.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "render/quad_batch.hpp"
#include "render/text_painter.hpp"
#include "render/texture_cache.hpp"
#include "render/ui_text_layout.hpp"
#include "render/ui_walk.hpp"

namespace render {

namespace {

engine::Color faded(engine::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

glm::vec2 lerp(glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; }

// A filled image's visible part: horizontal and vertical fills cut the quad
// from the left or bottom; radial fills sweep clockwise from the top in
// thin wedges (a quad with two equal corners is a triangle).
void addFilled(QuadBatch& quads, const Quad& whole, const engine::Image& image, unsigned texture) {
    // An empty fill draws nothing; this also keeps the radial branch from adding its minimum of
    // one wedge.
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    const auto& c = whole.corners;  // bl, tl, tr, br
    if (image.fillMethod == engine::Image::FillMethod::Radial360) {
        constexpr int kWedges = 64;
        const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
        const glm::vec2 right = (c[3] - c[0]) * 0.5f, up = (c[1] - c[0]) * 0.5f;
        // Rounded up, so no wedge spans more than 1/64 of a turn: a fill of 0.25 takes 16 wedges,
        // 0.01 takes one.
        const int n = std::max(1, static_cast<int>(std::ceil(f * kWedges)));
        // Direction for a share of a full turn, clockwise from the top: 0 gives (0, 1), 0.25 gives
        // (1, 0). An eighth of a turn has equal sine and cosine, and the division stretches it to
        // the corner (1, 1).
        auto at = [&](float turn) {
            const float a = turn * 2.0f * std::numbers::pi_v<float>;
            // A square's edge, not a circle: the wedge reaches the corners.
            glm::vec2 d{std::sin(a), std::cos(a)};
            d /= std::max(std::abs(d.x), std::abs(d.y));
            return d;
        };
        for (int i = 0; i < n; ++i) {
            const glm::vec2 d0 = at(f * i / n), d1 = at(f * (i + 1) / n);
            Quad q = whole;
            // Offsets are in half edges from the centre, so the fan follows a rotated or skewed
            // quad. The centre fills both the first and last corner, which makes the quad a
            // triangle.
            q.corners = {centre, centre + right * d0.x + up * d0.y, centre + right * d1.x + up * d1.y, centre};
            const auto uvOf = [&](glm::vec2 d) {
                const glm::vec2 t = (d + 1.0f) * 0.5f;
                return glm::vec2(whole.uvMin.x + (whole.uvMax.x - whole.uvMin.x) * t.x,
                                 whole.uvMin.y + (whole.uvMax.y - whole.uvMin.y) * t.y);
            };
            // Per-corner uv is not carried by Quad; wedges of a plain colour are exact,
            // sprites show stretched within a wedge, which reads fine for timers.
            const glm::vec2 uvA = uvOf(d0), uvB = uvOf(d1);
            q.uvMin = glm::min(uvA, uvB);
            q.uvMax = glm::max(uvA, uvB);
            quads.add(q, texture);
        }
        return;
    }
    Quad q = whole;
    if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
        // Only the right-hand corners move, and the texture is cut by the same share, so the
        // picture is cropped rather than squeezed.
        q.corners[2] = lerp(c[1], c[2], f);
        q.corners[3] = lerp(c[0], c[3], f);
        q.uvMax.x = whole.uvMin.x + (whole.uvMax.x - whole.uvMin.x) * f;
    } else {
        q.corners[1] = lerp(c[0], c[1], f);
        q.corners[2] = lerp(c[3], c[2], f);
        // With drawImage's v from 1 at the bottom to 0 at the top, a fill of 0.25 ends at 1 + (0 -
        // 1) * 0.25 = 0.75: the lowest quarter of the picture.
        q.uvMax.y = whole.uvMin.y + (whole.uvMax.y - whole.uvMin.y) * f;
    }
    quads.add(q, texture);
}

// A nine-sliced image: the sprite's corners keep their size (its border in
// canvas units, through the image's pixels-per-unit multiplier, scaled to the
// screen as the rectangle is), its edges stretch along one axis and its centre
// along both. A rectangle smaller than the two borders shrinks them alike.
void addSliced(QuadBatch& quads, const Quad& whole, const engine::Sprite& sprite, glm::vec2 pixelsPerUnit,
               float spritePixelsPerUnit, unsigned texture) {
    const auto& c = whole.corners;  // bl, tl, tr, br
    const glm::vec2 across = c[3] - c[0], up = c[1] - c[0];
    const float w = glm::length(across), h = glm::length(up);
    if (w <= 0 || h <= 0) return;
    const auto& b = sprite.border;
    const float k = 1.0f / std::max(spritePixelsPerUnit, 1e-3f);
    float left = b.left * k * pixelsPerUnit.x, right = b.right * k * pixelsPerUnit.x;
    float bottom = b.bottom * k * pixelsPerUnit.y, top = b.top * k * pixelsPerUnit.y;
    if (left + right > w) {
        const float s = w / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > h) {
        const float s = h / (bottom + top);
        bottom *= s;
        top *= s;
    }
    const float xs[4] = {0, left / w, 1 - right / w, 1};
    const float ys[4] = {0, bottom / h, 1 - top / h, 1};
    const float sw = static_cast<float>(std::max(sprite.width, 1)), sh = static_cast<float>(std::max(sprite.height, 1));
    const float us[4] = {0, b.left / sw, 1 - b.right / sw, 1};
    const float vs[4] = {1, 1 - b.bottom / sh, b.top / sh, 0};  // textures hold their top row first
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            const glm::vec2 o = c[0] + across * xs[col] + up * ys[row];
            const glm::vec2 dx = across * (xs[col + 1] - xs[col]), dy = up * (ys[row + 1] - ys[row]);
            Quad q = whole;
            q.corners = {o, o + dy, o + dx + dy, o + dx};
            q.uvMin = {us[col], vs[row]};
            q.uvMax = {us[col + 1], vs[row + 1]};
            quads.add(q, texture);
        }
}

}  // namespace

// `text` serves only as an identity to compare with in drawText(); it is not read through here.
// Call this again whenever the typed string changes, since a copy is kept.
void UiRenderer::showEditing(const engine::Text* text, std::string typed) {
    editing_ = text;
    typed_ = std::move(typed);
}

void UiRenderer::draw(engine::World& world, DrawContext& ctx) {
    forEachUiObject(world, [&](engine::GameObject& o, float alpha) {
        // Skips this object alone: the walk still visits its children, each with its own alpha.
        // Below, the image comes before the text, so an object with both shows its text on top.
        if (alpha <= 0.0f) return;
        if (auto* image = o.getComponent<engine::Image>(); image && image->isActiveAndEnabled())
            drawImage(o, *image, alpha, ctx);
        if (auto* text = o.getComponent<engine::Text>(); text && text->isActiveAndEnabled())
            drawText(o, *text, alpha, ctx);
    });
    ctx.quads.flush();
}

void UiRenderer::drawImage(const engine::GameObject& o, const engine::Image& image, float alpha, DrawContext& ctx) {
    auto* rect = o.getComponent<engine::RectTransform>();
    if (!rect) return;
    const glm::vec2 size(ctx.size);
    const Texture& tex = image.sprite ? ctx.textures.sprite(image.sprite->path) : ctx.textures.white();
    Quad q;
    q.corners = rect->worldCorners(size);
    q.uvMin = {0, 1};  // textures hold their top row first
    q.uvMax = {1, 0};
    q.color = faded(image.color, alpha);
    if (image.preserveAspect && image.type != engine::Image::Type::Sliced && image.sprite && tex.width > 0 &&
        tex.height > 0 && !tex.placeholder) {
        // Fit the sprite inside the rectangle, centred.
        const glm::vec2 across = q.corners[3] - q.corners[0], up = q.corners[1] - q.corners[0];
        const float w = glm::length(across), h = glm::length(up);
        if (w > 0 && h > 0) {
            const float want = static_cast<float>(tex.width) / tex.height;
            glm::vec2 keep{1, 1};
            if (w / h > want)
                keep.x = want * h / w;
            else
                keep.y = w / want / h;
            const glm::vec2 origin = q.corners[0] + across * (1 - keep.x) * 0.5f + up * (1 - keep.y) * 0.5f;
            q.corners = {origin, origin + up * keep.y, origin + up * keep.y + across * keep.x,
                         origin + across * keep.x};
        }
    }
    const bool bordered = image.sprite && image.sprite->border.any() && !tex.placeholder;
    const engine::UiRect layout = rect->rect(size);
    const glm::vec2 perUnit(layout.width > 0 ? glm::length(q.corners[3] - q.corners[0]) / layout.width : 1.0f,
                            layout.height > 0 ? glm::length(q.corners[1] - q.corners[0]) / layout.height : 1.0f);
    if (image.type == engine::Image::Type::Filled && bordered &&
        image.fillMethod != engine::Image::FillMethod::Radial360) {
        // A bar of a framed sprite: the frame drawn sliced over the filled part, its ends kept.
        const float f = image.fillAmount();
        if (f <= 0.0f) return;
        Quad part = q;
        const auto& c = q.corners;
        if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
            part.corners[2] = lerp(c[1], c[2], f);
            part.corners[3] = lerp(c[0], c[3], f);
        } else {
            part.corners[1] = lerp(c[0], c[1], f);
            part.corners[2] = lerp(c[3], c[2], f);
        }
        addSliced(ctx.quads, part, *image.sprite, perUnit, image.pixelsPerUnitMultiplier, tex.id);
    } else if (image.type == engine::Image::Type::Filled) {
        addFilled(ctx.quads, q, image, tex.id);
    } else if (image.type == engine::Image::Type::Sliced && bordered) {
        addSliced(ctx.quads, q, *image.sprite, perUnit, image.pixelsPerUnitMultiplier, tex.id);
    } else {
        ctx.quads.add(q, tex.id);
    }
}

void UiRenderer::drawText(const engine::GameObject& o, const engine::Text& text, float alpha, DrawContext& ctx) {
    auto* rect = o.getComponent<engine::RectTransform>();
    if (!rect) return;
    const bool editing = editing_ == &text;
    const std::string& content = editing ? typed_ : text.text;
    auto runs = parseRichText(content + (editing ? "|" : ""), faded(text.color, alpha), text.richText && !editing,
                              text.fontStyle == engine::Text::FontStyle::Bold);
    UiTextLayout l = layoutUiText(text, *rect, glm::vec2(ctx.size), painter_.font(), runs);
    // A field being typed into shows its end, whatever its box holds.
    if (editing) l.style.overflow = engine::Text::OverflowMode::Overflow;
    painter_.draw(ctx.quads, ctx.textures, runs, l.pixelSize, l.rect, text.alignment, l.style);
}

}  // namespace render
