/*
 * Scales the profile's safe rectangle to the target and darkens what is left around it with up to
 * four bands, then flushes them.
 */
#include "render/safe_area_overlay.hpp"

#include <algorithm>

#include "engine/platform/device.hpp"
#include "engine/world/world.hpp"
#include "render/quad_batch.hpp"
#include "render/texture_cache.hpp"

namespace render {

void SafeAreaOverlay::draw(engine::World& world, DrawContext& ctx) {
    const engine::DeviceProfile& p = world.device().profile();
    // The screen size is the divisor below, so a profile without one draws nothing.
    if (p.screen.w <= 0 || p.screen.h <= 0) return;
    const glm::vec2 k = glm::vec2(ctx.size) / glm::vec2(p.screen.w, p.screen.h);
    const glm::vec2 lo = glm::clamp(glm::vec2(p.safe_area.x, p.safe_area.y) * k, glm::vec2(0), glm::vec2(ctx.size));
    // The lower bound is lo, so a rectangle partly off the screen can shrink to nothing but never
    // turn inside out.
    const glm::vec2 hi = glm::clamp(
        glm::vec2(p.safe_area.x + p.safe_area.width, p.safe_area.y + p.safe_area.height) * k, lo, glm::vec2(ctx.size));
    const glm::vec2 full(ctx.size);
    const engine::Color shade{0, 0, 0, 0.55f};
    auto band = [&](glm::vec2 a, glm::vec2 b) {
        // Skips bands under half a pixel, such as a side where the safe area reaches the edge.
        if (b.x - a.x < 0.5f || b.y - a.y < 0.5f) return;
        ctx.quads.add(Quad{{a, {a.x, b.y}, b, {b.x, a.y}}, {0, 0}, {1, 1}, shade}, ctx.textures.white().id);
    };
    band({0, hi.y}, full);               // top
    band({0, 0}, {full.x, lo.y});        // bottom
    // The side bands stop at the top and bottom ones; overlapping corners would be darkened twice.
    band({0, lo.y}, {lo.x, hi.y});       // left
    band({hi.x, lo.y}, {full.x, hi.y});  // right
    ctx.quads.flush();
}

}  // namespace render
