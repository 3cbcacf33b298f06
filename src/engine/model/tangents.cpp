/*
 * Builds vertex tangents in two passes: the first adds each triangle's u and v directions to its
 * three corners, the second makes each sum perpendicular to the normal and derives the sign.
 * Indices must be within the vertex array, and normals should be unit length for the projection to
 * hold.
 */
#include "engine/model/tangents.hpp"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Any unit vector perpendicular to n.
glm::vec3 perpendicular(glm::vec3 n) {
    // Switching axis when n lies close to X keeps the cross product well away from zero length.
    const glm::vec3 axis = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(glm::cross(n, axis), n));
}

float cornerAngle(glm::vec3 at, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 u = a - at, v = b - at;
    const float lu = glm::length(u), lv = glm::length(v);
    // Written as negated comparisons so that NaN lengths also give a weight of 0.
    if (!(lu > 1e-12f) || !(lv > 1e-12f)) return 0;
    return std::acos(glm::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f));
}

}  // namespace

void generateTangents(ModelPrimitive& prim) {
    const std::size_t n = prim.vertices.size();
    std::vector<glm::vec3> along(n, glm::vec3(0.0f)), down(n, glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < prim.indices.size(); t += 3) {
        const std::uint32_t i[3] = {prim.indices[t], prim.indices[t + 1], prim.indices[t + 2]};
        const ModelVertex &a = prim.vertices[i[0]], &b = prim.vertices[i[1]], &c = prim.vertices[i[2]];
        const glm::vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        const glm::vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
        // Twice the signed area in uv space; negative where the texture is mirrored.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (!(std::abs(det) > 1e-12f) || !std::isfinite(det)) continue;  // no uv change: says nothing
        // Edges (2,0,0) and (0,3,0) with uv changes (1,0) and (0,1) give det = 1, du = (2,0,0) and
        // dv = (0,3,0).
        const glm::vec3 du = (e1 * d2.y - e2 * d1.y) / det;  // dP/du
        const glm::vec3 dv = (e2 * d1.x - e1 * d2.x) / det;  // dP/dv
        const glm::vec3 lu = glm::length(du) > 0 ? glm::normalize(du) : du;
        const glm::vec3 lv = glm::length(dv) > 0 ? glm::normalize(dv) : dv;
        for (int k = 0; k < 3; ++k) {
            // Weighting by angle keeps the result from depending on how a flat face is cut into
            // triangles.
            const float w = cornerAngle(prim.vertices[i[k]].position, prim.vertices[i[(k + 1) % 3]].position,
                                        prim.vertices[i[(k + 2) % 3]].position);
            along[i[k]] += lu * w;
            down[i[k]] += lv * w;
        }
    }
    for (std::size_t v = 0; v < n; ++v) {
        ModelVertex& vx = prim.vertices[v];
        const glm::vec3 nrm = vx.normal;
        glm::vec3 t = along[v] - nrm * glm::dot(nrm, along[v]);
        const float len = glm::length(t);
        // Sums that cancel out or run along the normal leave nothing to normalise.
        t = len > 1e-6f && std::isfinite(len) ? t / len : perpendicular(nrm);
        // "Up" in the map is towards decreasing v.
        const float w = glm::dot(glm::cross(nrm, t), -down[v]) < 0 ? -1.0f : 1.0f;
        vx.tangent = glm::vec4(t, w);
    }
}

}  // namespace engine
