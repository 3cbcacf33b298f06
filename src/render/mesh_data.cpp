#include "render/mesh_data.hpp"

#include <cmath>

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;
// Round meshes: slices around Y, stacks per half sphere from pole to equator.
struct Detail {
    int slices, stacks;
};
constexpr Detail kFine{12, 4};
constexpr Detail kCoarse{8, 2};

void quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData cube() {
    MeshData m;
    // Each face: its normal and two axes along it with u × v = normal.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            m.vertices.push_back({0.5f * (n + k.x * u + k.y * v), n});
        quad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

// Rings of a sphere of radius 0.5 from the north pole down; with `stretch`
// the northern half is raised and the southern lowered by it (a capsule).
MeshData roundBody(float stretch, Detail d) {
    const int kSlices = d.slices, kStacks = d.stacks;
    MeshData m;
    std::vector<float> lat;  // polar angle of each ring
    for (int i = 0; i <= kStacks; ++i) lat.push_back(kPi * 0.5f * static_cast<float>(i) / kStacks);
    for (int i = 0; i <= kStacks; ++i) lat.push_back(kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / kStacks);
    const auto rings = static_cast<int>(lat.size());
    for (int r = 0; r < rings; ++r) {
        const float shift = r <= kStacks ? stretch : -stretch;
        for (int s = 0; s <= kSlices; ++s) {
            const float turn = 2 * kPi * static_cast<float>(s) / kSlices;
            // sin(pi) is not quite 0 in floats: the south pole would be a tiny ring of slivers.
            const float across = r == 0 || r + 1 == rings ? 0.0f : std::sin(lat[r]);
            const float height = r == 0 ? 1.0f : r + 1 == rings ? -1.0f : std::cos(lat[r]);
            const glm::vec3 n(across * std::cos(turn), height, across * std::sin(turn));
            m.vertices.push_back({0.5f * n + glm::vec3(0, shift, 0), n});
        }
    }
    const auto row = static_cast<std::uint32_t>(kSlices + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSlices); ++s) {
            // Ring kStacks to kStacks + 1 is the band between the halves: a capsule's side.
            const std::uint32_t a = r * row + s, b = (r + 1) * row + s;
            quad(m, a, a + 1, b + 1, b);
        }
    // Drop the slivers at the poles, where a quad has two equal corners.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 &p = m.vertices[m.indices[i]].position, &q = m.vertices[m.indices[i + 1]].position,
                        &w = m.vertices[m.indices[i + 2]].position;
        if (glm::length(glm::cross(q - p, w - p)) > 1e-9f) kept.insert(kept.end(), m.indices.begin() + i, m.indices.begin() + i + 3);
    }
    m.indices = std::move(kept);
    return m;
}

MeshData cylinder(Detail d) {
    const int kSlices = d.slices;
    MeshData m;
    const auto row = static_cast<std::uint32_t>(kSlices + 1);
    const auto slices = static_cast<std::uint32_t>(kSlices);
    for (float y : {1.0f, -1.0f})
        for (int s = 0; s <= kSlices; ++s) {
            const float turn = 2 * kPi * static_cast<float>(s) / kSlices;
            const glm::vec3 n(std::cos(turn), 0, std::sin(turn));
            m.vertices.push_back({glm::vec3(0.5f * n.x, y, 0.5f * n.z), n});
        }
    for (std::uint32_t s = 0; s < slices; ++s) quad(m, s, s + 1, row + s + 1, row + s);
    for (float y : {1.0f, -1.0f}) {
        const glm::vec3 n(0, y, 0);
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({glm::vec3(0, y, 0), n});
        for (int s = 0; s <= kSlices; ++s) {
            const float turn = 2 * kPi * static_cast<float>(s) / kSlices;
            m.vertices.push_back({glm::vec3(0.5f * std::cos(turn), y, 0.5f * std::sin(turn)), n});
        }
        for (std::uint32_t s = 0; s < slices; ++s) {
            if (y > 0) m.indices.insert(m.indices.end(), {centre, centre + s + 2, centre + s + 1});
            else m.indices.insert(m.indices.end(), {centre, centre + s + 1, centre + s + 2});
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    const glm::vec3 n(0, 1, 0);
    for (const glm::vec2 k : {glm::vec2(-5, -5), glm::vec2(-5, 5), glm::vec2(5, 5), glm::vec2(5, -5)})
        m.vertices.push_back({glm::vec3(k.x, 0, k.y), n});
    quad(m, 0, 1, 2, 3);
    return m;
}

}  // namespace

MeshData buildMesh(engine::MeshKind kind, MeshDetail detail) {
    const Detail d = detail == MeshDetail::Coarse ? kCoarse : kFine;
    switch (kind) {
        case engine::MeshKind::Sphere: return roundBody(0, d);
        case engine::MeshKind::Capsule: return roundBody(0.5f, d);
        case engine::MeshKind::Cylinder: return cylinder(d);
        case engine::MeshKind::Plane: return plane();
        case engine::MeshKind::Cube: break;
    }
    return cube();
}

}  // namespace render
