#pragma once
// A palette-painted primitive (the characters': each triangle's corners on
// one spot of a small colour-swatch texture) reads the same colour all over
// each triangle, so its texture can be read once per vertex when the model
// is uploaded instead of once per pixel. Exact, not an approximation: a
// triangle whose three UVs are equal has zero UV derivatives, so the GPU
// samples the base level there, bilinearly, which is what is read here.
// A software rasteriser saves the texture fetch on every pixel and two
// varyings' setup on every triangle.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/model/model.hpp"
#include "render/pixel_image.hpp"

namespace render {

// The colour (RGBA8, as the texture stores it) under each vertex of `prim`
// in `image`, sampled as GL_LINEAR with GL_REPEAT at the base level; none
// when a triangle's corners lie on different UVs (a real texture), the image
// is empty, or the primitive has no triangles.
std::optional<std::vector<std::uint32_t>> vertexTexels(const engine::ModelPrimitive& prim, const PixelImage& image);

}  // namespace render
