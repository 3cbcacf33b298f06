// The coarser details made at load: fewer triangles over the same vertices,
// the surface within the error asked for, the seams between the character's
// colours and joints where they were, and nothing made where it would not
// pay or the data is bad.

#include "engine/model/coarse_detail.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/model/gltf_loader.hpp"

namespace engine {
namespace {

// A flat n × n grid of quads (two triangles each) over [x0, x0 + size] × [0, size], appended to `p`.
void addGrid(ModelPrimitive& p, int n, float x0, float size, std::uint16_t joint = 0, glm::vec2 uv = {0, 0}) {
    p.skinned = true;
    const auto first = static_cast<std::uint32_t>(p.vertices.size());
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            ModelVertex v;
            v.position = {x0 + size * static_cast<float>(x) / static_cast<float>(n), size * static_cast<float>(y) / static_cast<float>(n), 0};
            v.weights = {1, 0, 0, 0};
            v.joints[0] = joint;
            v.uv = uv;
            p.vertices.push_back(v);
        }
    auto at = [n, first](int x, int y) { return first + static_cast<std::uint32_t>(y * (n + 1) + x); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (std::uint32_t i : {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)})
                p.indices.push_back(i);
}

ModelPrimitive grid(int n, float size) {
    ModelPrimitive p;
    addGrid(p, n, 0, size);
    return p;
}

// A unit sphere of `rings` × 2·`rings` quads, its poles fans.
ModelPrimitive sphere(int rings) {
    ModelPrimitive p;
    p.skinned = true;
    const int segments = rings * 2;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float a = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
            const float b = 2 * 3.14159265f * static_cast<float>(s % segments) / static_cast<float>(segments);
            ModelVertex v;
            v.position = {std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)};
            v.normal = v.position;
            v.weights = {1, 0, 0, 0};
            p.vertices.push_back(v);
        }
    auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            if (r > 0) p.indices.insert(p.indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            if (r < rings - 1) p.indices.insert(p.indices.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    return p;
}

glm::vec3 corner(const ModelPrimitive& p, const std::vector<std::uint32_t>& indices, std::size_t i) {
    return p.vertices[indices[i]].position;
}

TEST(CoarseDetail, AFlatGridSimplifiesKeepingItsWindingAndItsArea) {
    const ModelPrimitive p = grid(16, 1.0f);  // 512 triangles, 1/16 m apart
    const std::vector<std::uint32_t> simple = simplifiedIndices(p, 0.01f);
    ASSERT_FALSE(simple.empty());
    EXPECT_LT(simple.size() / 3, 512u / 4);
    ASSERT_EQ(simple.size() % 3, 0u);
    float area = 0;
    for (std::size_t t = 0; t < simple.size(); t += 3) {
        const float z = glm::cross(corner(p, simple, t + 1) - corner(p, simple, t), corner(p, simple, t + 2) - corner(p, simple, t)).z;
        EXPECT_GT(z, 0) << "triangle " << t / 3 << " flipped or collapsed";
        area += z / 2;
    }
    EXPECT_NEAR(area, 1.0f, 1e-4f) << "no hole, no overlap";
}

// The right half bends with another joint, or wears another palette colour,
// on vertices of its own along the seam (as the characters are made): each
// half keeps exactly its area, so the seam neither opens nor moves.
TEST(CoarseDetail, ASeamOfJointsOrColoursStaysWhereItIs) {
    struct Case {
        const char* what;
        std::uint16_t joint;
        glm::vec2 uv;
    } cases[] = {{"joint seam", 1, {0, 0}}, {"colour seam", 0, {0.5f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelPrimitive p;
        addGrid(p, 8, 0, 0.5f);
        addGrid(p, 8, 0.5f, 0.5f, c.joint, c.uv);
        const std::vector<std::uint32_t> simple = simplifiedIndices(p, 0.01f);
        ASSERT_FALSE(simple.empty());
        EXPECT_LT(simple.size(), p.indices.size() / 2);
        float left = 0, right = 0;
        for (std::size_t t = 0; t < simple.size(); t += 3) {
            const ModelVertex& a = p.vertices[simple[t]];
            const bool other = a.joints[0] != 0 || a.uv != glm::vec2(0);
            for (std::size_t k = 1; k < 3; ++k) {
                const ModelVertex& b = p.vertices[simple[t + k]];
                EXPECT_EQ(other, b.joints[0] != 0 || b.uv != glm::vec2(0)) << "a triangle across the seam";
            }
            const float area = glm::cross(corner(p, simple, t + 1) - corner(p, simple, t), corner(p, simple, t + 2) - corner(p, simple, t)).z / 2;
            (other ? right : left) += area;
        }
        EXPECT_NEAR(left, 0.25f, 1e-4f);
        EXPECT_NEAR(right, 0.25f, 1e-4f);
    }
}

// A sphere of radius 1 loses triangles as the error grows, and its faces stay
// within about the error of the surface (the sag of a flat face at its middle).
TEST(CoarseDetail, ARoundSurfaceStaysWithinItsError) {
    const ModelPrimitive p = sphere(16);
    std::size_t last = p.indices.size();
    for (float error : {0.01f, 0.02f, 0.04f}) {
        SCOPED_TRACE(error);
        const std::vector<std::uint32_t> simple = simplifiedIndices(p, error);
        ASSERT_FALSE(simple.empty());
        EXPECT_LT(simple.size(), last);
        last = simple.size();
        float deepest = 0;
        for (std::size_t t = 0; t < simple.size(); t += 3) {
            const glm::vec3 mid = (corner(p, simple, t) + corner(p, simple, t + 1) + corner(p, simple, t + 2)) / 3.0f;
            deepest = std::max(deepest, 1 - glm::length(mid));
            EXPECT_GT(glm::dot(glm::cross(corner(p, simple, t + 1) - corner(p, simple, t), corner(p, simple, t + 2) - corner(p, simple, t)), mid), 0)
                << "faces outward";
        }
        EXPECT_LT(deepest, error * 3);
    }
}

TEST(CoarseDetail, NothingIsMadeWhereItWouldNotPayOrTheDataIsBad) {
    EXPECT_TRUE(simplifiedIndices(sphere(16), 1e-6f).empty()) << "an error too fine to drop a tenth";
    EXPECT_TRUE(simplifiedIndices(ModelPrimitive{}, 0.1f).empty());
    ModelPrimitive bad = grid(4, 1.0f);
    bad.indices.insert(bad.indices.end(), {0, 1, 9999});
    EXPECT_TRUE(simplifiedIndices(bad, 0.1f).empty()) << "an index past the vertices";
    for (float error : {0.0f, -1.0f, NAN, INFINITY}) EXPECT_TRUE(simplifiedIndices(grid(4, 1.0f), error).empty()) << error;
    ModelPrimitive odd = sphere(16);  // a UV that is not a number groups (and orders) like any other
    for (std::size_t i = 0; i < odd.vertices.size(); ++i) odd.vertices[i].uv = {NAN, i < 40 ? 0.0f : 0.5f};
    EXPECT_FALSE(simplifiedIndices(odd, 0.02f).empty());
    for (float wild : {NAN, INFINITY, 1e30f}) {
        ModelPrimitive p = grid(8, 1.0f);
        p.vertices[3].position.y = wild;
        EXPECT_TRUE(simplifiedIndices(p, 0.1f).empty()) << wild;
        Model m;
        m.meshes.push_back({"Body", {p}});
        buildCoarseDetail(m, 1);
        for (const auto& detail : m.meshes[0].primitives[0].coarser) EXPECT_TRUE(detail.empty()) << wild;
        EXPECT_EQ(m.meshes[0].primitives[0].indices, p.indices) << "left as the file has it";
    }
}

// The shipped characters get every detail, each coarser than the last;
// every colour of their palette keeps its area on the far one (the thief's
// striped shirt keeps its stripes); rigid course pieces get none.
TEST(CoarseDetail, ShippedCharactersGetCoarserDetailsThatKeepTheirColoursAndRigidPiecesNone) {
    const std::filesystem::path data = PARKOUR_DATA_DIR;
    for (const char* name : {"models/characters/thief_striped.glb", "models/characters/police_officer.glb"}) {
        SCOPED_TRACE(name);
        ModelRef m = loadModelFile(data / name, name, data);
        ASSERT_FALSE(m->broken());
        std::array<std::size_t, 1 + kCoarserDetails> triangles{};  // full, middle, far, distant
        for (const ModelMesh& mesh : m->meshes)
            for (const ModelPrimitive& prim : mesh.primitives) {
                triangles[0] += prim.indices.size() / 3;
                for (std::size_t d = 0; d < prim.coarser.size(); ++d)
                    triangles[d + 1] += (prim.coarser[d].empty() ? prim.indices.size() : prim.coarser[d].size()) / 3;
                const std::vector<std::uint32_t>& far = prim.coarser[1];
                if (far.empty()) continue;
                auto areas = [&](const std::vector<std::uint32_t>& indices) {
                    std::map<std::pair<float, float>, float> byColour;
                    for (std::size_t t = 0; t < indices.size(); t += 3) {
                        const glm::vec2 uv = prim.vertices[indices[t]].uv;
                        byColour[{uv.x, uv.y}] += glm::length(glm::cross(corner(prim, indices, t + 1) - corner(prim, indices, t),
                                                                         corner(prim, indices, t + 2) - corner(prim, indices, t))) / 2;
                    }
                    return byColour;
                };
                const auto full = areas(prim.indices), coarse = areas(far);
                for (const auto& [uv, area] : full) {
                    const auto it = coarse.find(uv);
                    ASSERT_NE(it, coarse.end()) << "a colour gone at " << uv.first << ", " << uv.second;
                    EXPECT_GT(it->second, area * 0.85f) << "the colour at " << uv.first << ", " << uv.second;
                }
            }
        std::printf("%s: %zu triangles, %zu middle, %zu far, %zu distant\n", name, triangles[0], triangles[1], triangles[2],
                    triangles[3]);
        for (std::size_t d = 1; d < triangles.size(); ++d) EXPECT_LE(triangles[d], triangles[d - 1] * 9 / 10) << "detail " << d;
        EXPECT_LT(triangles[3], triangles[0] / 2);
    }
    ModelRef crate = loadModelFile(data / "models/course/crate_wood.glb", "models/course/crate_wood.glb", data);
    for (const ModelMesh& mesh : crate->meshes)
        for (const ModelPrimitive& prim : mesh.primitives)
            for (const auto& detail : prim.coarser) EXPECT_TRUE(detail.empty());
}

}  // namespace
}  // namespace engine
