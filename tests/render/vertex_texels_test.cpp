// Colours read per vertex from a palette texture: exactly what the GPU
// samples inside each triangle (GL_LINEAR at the base level, GL_REPEAT), and
// nothing for a primitive whose triangles span a real texture.

#include <optional>

#include <gtest/gtest.h>

#include "render/vertex_texels.hpp"

namespace {

// A 4 × 2 image: red, green, blue, white on the top row; black, grey x3 below.
render::PixelImage swatches() {
    render::PixelImage image;
    image.width = 4, image.height = 2;
    image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128,
                  0,   0, 0, 255, 90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255};
    return image;
}

std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a) { return r | g << 8 | b << 16 | a << 24; }

// One triangle whose three corners sit on `uv`.
engine::ModelPrimitive flatTriangle(glm::vec2 uv) {
    engine::ModelPrimitive prim;
    for (int i = 0; i < 3; ++i) prim.vertices.push_back({.position = {i, i == 2, 0}, .uv = uv});
    prim.indices = {0, 1, 2};
    return prim;
}

TEST(VertexTexels, EachVertexTakesTheColourTheGpuSamplesUnderIt) {
    const render::PixelImage image = swatches();
    struct Case {
        const char* what;
        glm::vec2 uv;
        std::uint32_t expected;
    } cases[] = {
        {"a texel's centre", {0.125f, 0.25f}, rgba(255, 0, 0, 255)},
        {"the alpha too", {0.875f, 0.25f}, rgba(255, 255, 255, 128)},
        {"between two texels of one swatch", {0.75f, 0.75f}, rgba(90, 90, 90, 255)},
        {"between two swatches: their blend", {0.25f, 0.25f}, rgba(128, 128, 0, 255)},
        {"past the edge: the texture repeats", {1.125f, -0.75f}, rgba(255, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto texels = render::vertexTexels(flatTriangle(c.uv), image);
        ASSERT_TRUE(texels);
        ASSERT_EQ(texels->size(), 3u);
        for (std::uint32_t t : *texels) EXPECT_EQ(t, c.expected) << std::hex << t;
    }
}

TEST(VertexTexels, PrimitivesThatAreNotPaletteFlatKeepTheirTexture) {
    const render::PixelImage image = swatches();
    engine::ModelPrimitive spanning = flatTriangle({0.1f, 0.1f});
    spanning.vertices[2].uv = {0.9f, 0.1f};  // one triangle across the image: a real texture
    EXPECT_FALSE(render::vertexTexels(spanning, image));
    engine::ModelPrimitive nothing;
    EXPECT_FALSE(render::vertexTexels(nothing, image));
    engine::ModelPrimitive broken = flatTriangle({0.1f, 0.1f});
    broken.indices = {0, 1, 7};
    EXPECT_FALSE(render::vertexTexels(broken, image));
    EXPECT_FALSE(render::vertexTexels(flatTriangle({0.1f, 0.1f}), render::PixelImage{}));
    EXPECT_FALSE(render::vertexTexels(flatTriangle({NAN, 0.1f}), image));
}

}  // namespace
