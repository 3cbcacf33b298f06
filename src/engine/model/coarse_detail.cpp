#include "engine/model/coarse_detail.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// What must match for two vertices to merge: the cube, the first joint, the
// material and the 1/32 texel of the uv (the characters' palette texture is
// 32 × 32, one colour a texel).
struct Key {
    std::int32_t x, y, z;
    std::uint16_t joint, material;
    std::int32_t u, v;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = 1469598103934665603ull;
        for (std::int64_t part : {std::int64_t{k.x}, std::int64_t{k.y}, std::int64_t{k.z}, std::int64_t{k.joint},
                                  std::int64_t{k.material}, std::int64_t{k.u}, std::int64_t{k.v}}) {
            h ^= static_cast<std::uint64_t>(part);
            h *= 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};

struct TriangleHash {
    std::size_t operator()(const std::array<std::uint32_t, 3>& t) const {
        return (static_cast<std::size_t>(t[0]) * 73856093u) ^ (static_cast<std::size_t>(t[1]) * 19349663u) ^
               (static_cast<std::size_t>(t[2]) * 83492791u);
    }
};

std::int32_t cellOf(float value, float cell) { return static_cast<std::int32_t>(std::floor(value / cell)); }

}  // namespace

std::vector<std::uint32_t> coarseIndices(const ModelPrimitive& prim, float cell, float keepAtMost) {
    const std::size_t triangles = prim.indices.size() / 3;
    if (triangles == 0 || !(cell > 0) || !std::isfinite(cell)) return {};
    const std::size_t n = prim.vertices.size();
    for (std::uint32_t i : prim.indices)
        if (i >= n) return {};
    // A position that is not finite, or so far out that its cube's number
    // would not fit, makes no clusters (the file's own detail is drawn).
    constexpr float kMostCells = 1e9f;
    for (const ModelVertex& v : prim.vertices)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(v.position[c]) || std::abs(v.position[c] / cell) > kMostCells) return {};

    // Group the vertices, then pick in each group the vertex nearest its mean.
    std::unordered_map<Key, std::uint32_t, KeyHash> groupOf;
    std::vector<std::uint32_t> group(n);
    std::vector<glm::vec3> sum;
    std::vector<float> count;
    for (std::size_t i = 0; i < n; ++i) {
        const ModelVertex& v = prim.vertices[i];
        const Key k{cellOf(v.position.x, cell), cellOf(v.position.y, cell), cellOf(v.position.z, cell),
                    prim.skinned ? v.joints[0] : std::uint16_t{0}, v.material,
                    static_cast<std::int32_t>(std::floor(v.uv.x * 32)), static_cast<std::int32_t>(std::floor(v.uv.y * 32))};
        auto [it, made] = groupOf.try_emplace(k, static_cast<std::uint32_t>(sum.size()));
        if (made) {
            sum.emplace_back(0.0f);
            count.push_back(0);
        }
        group[i] = it->second;
        sum[it->second] += v.position;
        count[it->second] += 1;
    }
    std::vector<std::uint32_t> pick(sum.size(), 0);
    std::vector<float> best(sum.size(), INFINITY);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t g = group[i];
        const glm::vec3 d = prim.vertices[i].position - sum[g] / count[g];
        const float dd = glm::dot(d, d);
        if (dd < best[g]) {
            best[g] = dd;
            pick[g] = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<std::uint32_t> out;
    std::unordered_set<std::array<std::uint32_t, 3>, TriangleHash> seen;
    for (std::size_t t = 0; t + 2 < prim.indices.size(); t += 3) {
        std::array<std::uint32_t, 3> c{pick[group[prim.indices[t]]], pick[group[prim.indices[t + 1]]],
                                       pick[group[prim.indices[t + 2]]]};
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
        // The same triangle twice (same winding) is drawn once: rotate its smallest corner first.
        std::array<std::uint32_t, 3> key = c;
        std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
        if (!seen.insert(key).second) continue;
        out.insert(out.end(), c.begin(), c.end());
    }
    if (out.empty() || static_cast<float>(out.size() / 3) > keepAtMost * static_cast<float>(triangles)) return {};
    return out;
}

void buildCoarseDetail(Model& model, int minTriangles, float fraction) {
    for (ModelMesh& mesh : model.meshes)
        for (ModelPrimitive& prim : mesh.primitives) {
            prim.coarseIndices.clear();
            if (!prim.skinned || prim.indices.size() / 3 < static_cast<std::size_t>(std::max(minTriangles, 1))) continue;
            glm::vec3 lo(INFINITY), hi(-INFINITY);
            for (const ModelVertex& v : prim.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            const glm::vec3 size = hi - lo;
            const float extent = std::max({size.x, size.y, size.z});
            if (!(extent > 0) || !std::isfinite(extent)) continue;
            prim.coarseIndices = coarseIndices(prim, extent * fraction);
        }
}

}  // namespace engine
