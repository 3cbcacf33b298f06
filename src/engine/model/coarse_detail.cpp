#include "engine/model/coarse_detail.hpp"

#include <meshoptimizer.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace engine {

namespace {

// What a group's triangles share: every corner on the same first joint,
// material and UV (by its bits: a NaN from a file still orders). Triangles
// whose corners differ are kept as they are.
using GroupKey = std::tuple<std::uint16_t, std::uint16_t, std::uint32_t, std::uint32_t>;

// Twice the area, over the group's size squared, below which a triangle is a sliver.
constexpr float kSliver = 1e-7f;

std::pair<std::uint32_t, std::uint32_t> bits(glm::vec2 uv) {
    return {std::bit_cast<std::uint32_t>(uv.x), std::bit_cast<std::uint32_t>(uv.y)};
}

bool usable(const ModelPrimitive& prim) {
    const std::size_t n = prim.vertices.size();
    if (prim.indices.size() < 3 || prim.indices.size() % 3 != 0) return false;
    for (std::uint32_t i : prim.indices)
        if (i >= n) return false;
    for (const ModelVertex& v : prim.vertices)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(v.position[c]) || std::abs(v.position[c]) > 1e6f) return false;
    return true;
}

float largestExtent(const ModelPrimitive& prim) {
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const ModelVertex& v : prim.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 size = hi - lo;
    return std::max({size.x, size.y, size.z});
}

// One group simplified on a compact copy of its own positions, so the
// simplifier sees the group's outline as a border (held: meshopt's
// LockBorder) rather than a seam with the neighbouring group's vertices.
// `local` (one entry a vertex of the primitive, all kNone) is scratch, left as it was found.
constexpr std::uint32_t kNone = ~0u;
void simplifyGroup(const ModelPrimitive& prim, const std::vector<std::uint32_t>& triangles, float error,
                   std::vector<std::uint32_t>& local, std::vector<std::uint32_t>& out) {
    std::vector<std::uint32_t> global, indices;
    std::vector<float> positions;
    for (std::uint32_t t : triangles)
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t i = prim.indices[t * 3 + static_cast<std::uint32_t>(c)];
            if (local[i] == kNone) {
                local[i] = static_cast<std::uint32_t>(global.size());
                global.push_back(i);
                const glm::vec3& p = prim.vertices[i].position;
                positions.insert(positions.end(), {p.x, p.y, p.z});
            }
            indices.push_back(local[i]);
        }
    for (std::uint32_t i : global) local[i] = kNone;
    // The simplifier's error is relative to the mesh it is given.
    const float scale = meshopt_simplifyScale(positions.data(), global.size(), sizeof(float) * 3);
    std::vector<std::uint32_t> simple(indices.size());
    if (scale > 0) {
        simple.resize(meshopt_simplify(simple.data(), indices.data(), indices.size(), positions.data(), global.size(),
                                       sizeof(float) * 3, 0, error / scale, meshopt_SimplifyLockBorder, nullptr));
    } else {
        simple = indices;
    }
    // A locked outline can leave slivers along a straight edge: no area, all setup.
    for (std::size_t t = 0; t + 2 < simple.size(); t += 3) {
        const glm::vec3 a = prim.vertices[global[simple[t]]].position, b = prim.vertices[global[simple[t + 1]]].position,
                        c = prim.vertices[global[simple[t + 2]]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) <= kSliver * kSliver * scale * scale * scale * scale) continue;
        for (int k = 0; k < 3; ++k) out.push_back(global[simple[t + static_cast<std::size_t>(k)]]);
    }
}

}  // namespace

std::vector<std::uint32_t> simplifiedIndices(const ModelPrimitive& prim, float error, float keepAtMost) {
    if (!(error > 0) || !std::isfinite(error) || !usable(prim)) return {};
    const std::size_t triangles = prim.indices.size() / 3;
    std::map<GroupKey, std::vector<std::uint32_t>> groups;
    std::vector<std::uint32_t> out;
    for (std::size_t t = 0; t < triangles; ++t) {
        const ModelVertex& a = prim.vertices[prim.indices[t * 3]];
        bool same = true;
        for (int c = 1; c < 3; ++c) {
            const ModelVertex& b = prim.vertices[prim.indices[t * 3 + static_cast<std::size_t>(c)]];
            same = same && b.joints[0] == a.joints[0] && b.material == a.material && bits(b.uv) == bits(a.uv);
        }
        if (same) {
            const auto [u, v] = bits(a.uv);
            groups[{prim.skinned ? a.joints[0] : std::uint16_t{0}, a.material, u, v}].push_back(static_cast<std::uint32_t>(t));
        } else {
            for (int c = 0; c < 3; ++c) out.push_back(prim.indices[t * 3 + static_cast<std::size_t>(c)]);
        }
    }
    std::vector<std::uint32_t> local(prim.vertices.size(), kNone);
    for (const auto& [key, group] : groups) simplifyGroup(prim, group, error, local, out);
    if (out.empty() || static_cast<float>(out.size() / 3) > keepAtMost * static_cast<float>(triangles)) return {};
    std::vector<std::uint32_t> ordered(out.size());
    meshopt_optimizeVertexCache(ordered.data(), out.data(), out.size(), prim.vertices.size());
    return ordered;
}

void buildCoarseDetail(Model& model, int minTriangles) {
    for (ModelMesh& mesh : model.meshes)
        for (ModelPrimitive& prim : mesh.primitives) {
            for (auto& detail : prim.coarser) detail.clear();
            if (!prim.skinned || prim.indices.size() / 3 < static_cast<std::size_t>(std::max(minTriangles, 1)) || !usable(prim))
                continue;
            const float extent = largestExtent(prim);
            if (!(extent > 0) || !std::isfinite(extent)) continue;
            std::vector<std::uint32_t> full(prim.indices.size());
            meshopt_optimizeVertexCache(full.data(), prim.indices.data(), prim.indices.size(), prim.vertices.size());
            prim.indices = std::move(full);
            // Each detail against the finer one kept before it.
            std::size_t finer = prim.indices.size();
            for (std::size_t d = 0; d < prim.coarser.size(); ++d) {
                std::vector<std::uint32_t> list = simplifiedIndices(prim, extent * kDetailErrors[d], 1.0f);
                if (list.empty() || list.size() > finer * 9 / 10) continue;
                finer = list.size();
                prim.coarser[d] = std::move(list);
            }
        }
}

}  // namespace engine
