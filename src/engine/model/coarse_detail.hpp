#pragma once
// Coarser levels of detail for a primitive, made when it loads, over the
// primitive's own vertices: meshoptimizer's simplifier collapses edges
// while the surface moves less than a given distance. Triangles are
// simplified in groups that share what shading and skinning see (the first
// joint, the material, the UV: on a palette-painted character, one colour),
// each group's outline held where it is, so no seam between limbs or colours
// opens or moves: a striped shirt keeps its stripes. Each detail is a second
// index list over the same vertices, so it costs no vertex memory and draws
// from the same buffer.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/model/model.hpp"

namespace engine {

// The simplified triangles of `prim` (same winding), no point of them
// further than about `error` (in the primitive's units) from the original
// surface, ordered for the vertex cache; empty when that would keep more
// than `keepAtMost` of its triangles (not worth a second draw path), when
// the primitive has no triangles, or when its data is not usable (an index
// past its vertices, a position that is not finite).
std::vector<std::uint32_t> simplifiedIndices(const ModelPrimitive& prim, float error, float keepAtMost = 0.9f);

// The errors of the middle, far and distant details, as fractions of a
// primitive's largest extent (a thief's 1.98 m: 8, 20 and 50 mm). Each is
// under a pixel where draw_list.cpp uses it.
inline constexpr std::array<float, kCoarserDetails> kDetailErrors = {0.004f, 0.01f, 0.025f};

// Fills `coarser` of every skinned primitive with at least `minTriangles`
// triangles (characters: what a crowd repeats), each detail kept only when
// it has at most nine tenths of the triangles of the finer one before it,
// and orders its full detail for the vertex cache as well.
void buildCoarseDetail(Model& model, int minTriangles = 400);

}  // namespace engine
