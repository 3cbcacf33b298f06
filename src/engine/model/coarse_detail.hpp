#pragma once
// A coarse level of detail for a primitive, made when it loads: vertex
// clustering over the primitive's own vertices. Space is cut into cubes of
// `cell` metres; in each cube the vertices that agree on what shading and
// skinning see (the same first joint, the same material, the same palette
// texel of the base colour texture) become one, the vertex nearest their
// mean, and a triangle whose corners fall together vanishes. The result is a
// second index list over the same vertices, so the far detail costs no
// vertex memory and draws from the same buffer.

#include <cstdint>
#include <vector>

#include "engine/model/model.hpp"

namespace engine {

// The coarse triangles of `prim` (same winding), or empty when clustering
// would keep more than `keepAtMost` of its triangles (not worth a second
// draw path) or the primitive has no triangles.
std::vector<std::uint32_t> coarseIndices(const ModelPrimitive& prim, float cell, float keepAtMost = 0.7f);

// Fills `coarseIndices` of every skinned primitive with at least
// `minTriangles` triangles (characters: what a crowd repeats), with cubes a
// `fraction` of the primitive's largest extent.
void buildCoarseDetail(Model& model, int minTriangles = 400, float fraction = 1.0f / 24.0f);

}  // namespace engine
