/*
 * Turns a texture into one colour per vertex, for primitives in which each triangle sits on a
 * single UV. It first proves the primitive qualifies, then samples at every vertex's UV, and gives
 * nothing as soon as one check fails, so a caller gets a full set of colours or none.
 */
#include "render/vertex_texels.hpp"

#include <cmath>

namespace render {

namespace {

// C++ remainders keep the sign of the dividend, so a negative one is lifted: with n = 4, -1 gives
// 3.
int wrap(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// GL_LINEAR at the base level with GL_REPEAT; rows top to bottom, as glTF's v.
std::uint32_t sampleLinear(const PixelImage& image, glm::vec2 uv) {
    // Texel centres lie half a texel in. At width 4, u = 0.5 gives x = 1.5, an even blend of
    // columns 1 and 2; u = 0 gives -0.5, which blends the last column with the first.
    const float x = uv.x * static_cast<float>(image.width) - 0.5f, y = uv.y * static_cast<float>(image.height) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    float sum[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const float w = (dx ? ax : 1 - ax) * (dy ? ay : 1 - ay);
            const std::size_t at = (static_cast<std::size_t>(wrap(y0 + dy, image.height)) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(wrap(x0 + dx, image.width))) * 4;
            for (int c = 0; c < 4; ++c) sum[c] += w * image.rgba[at + static_cast<std::size_t>(c)];
        }
    std::uint32_t packed = 0;
    for (int c = 0; c < 4; ++c) {
        const auto v = static_cast<std::uint32_t>(std::lround(std::fmin(std::fmax(sum[c], 0.0f), 255.0f)));
        packed |= v << (8 * c);  // R in the lowest byte: the bytes in memory read R, G, B, A
    }
    return packed;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> vertexTexels(const engine::ModelPrimitive& prim, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return std::nullopt;
    const std::size_t n = prim.vertices.size();
    if (prim.indices.size() < 3) return std::nullopt;
    for (std::size_t t = 0; t + 2 < prim.indices.size(); t += 3) {
        const std::uint32_t a = prim.indices[t], b = prim.indices[t + 1], c = prim.indices[t + 2];
        if (a >= n || b >= n || c >= n) return std::nullopt;
        const glm::vec2 ua = prim.vertices[a].uv;
        if (prim.vertices[b].uv != ua || prim.vertices[c].uv != ua) return std::nullopt;
    }
    std::vector<std::uint32_t> texels(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 uv = prim.vertices[i].uv;
        // Vertices no triangle uses are checked here too. A non-finite UV must stop here, as
        // turning it into an int is undefined.
        if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || std::abs(uv.x) > 1e6f || std::abs(uv.y) > 1e6f) return std::nullopt;
        texels[i] = sampleLinear(image, uv);
    }
    return texels;
}

}  // namespace render
