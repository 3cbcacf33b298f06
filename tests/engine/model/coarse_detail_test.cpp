// The far detail made at load: fewer triangles over the same vertices, the
// character's colours and joints kept apart, and nothing made where it would
// not pay.

#include "engine/model/coarse_detail.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/model/gltf_loader.hpp"

namespace engine {
namespace {

// A flat n × n grid of quads (two triangles each) on one joint and material.
ModelPrimitive grid(int n, float size) {
    ModelPrimitive p;
    p.skinned = true;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            ModelVertex v;
            v.position = {size * static_cast<float>(x) / static_cast<float>(n), size * static_cast<float>(y) / static_cast<float>(n), 0};
            v.weights = {1, 0, 0, 0};
            p.vertices.push_back(v);
        }
    auto at = [n](int x, int y) { return static_cast<std::uint32_t>(y * (n + 1) + x); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (std::uint32_t i : {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)})
                p.indices.push_back(i);
    return p;
}

TEST(CoarseDetail, AFineGridFallsTogetherIntoBigCellsWithItsWinding) {
    const ModelPrimitive p = grid(16, 1.0f);  // 512 triangles, 1/16 m apart
    const std::vector<std::uint32_t> coarse = coarseIndices(p, 0.25f);
    ASSERT_FALSE(coarse.empty());
    EXPECT_LT(coarse.size() / 3, 512u / 4);
    EXPECT_EQ(coarse.size() % 3, 0u);
    for (std::size_t t = 0; t < coarse.size(); t += 3) {
        const glm::vec3 a = p.vertices[coarse[t]].position, b = p.vertices[coarse[t + 1]].position,
                        c = p.vertices[coarse[t + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).z, 0) << "triangle " << t / 3 << " flipped or collapsed";
    }
}

TEST(CoarseDetail, ASeamOfJointsOrColoursIsKept) {
    // The right half bends with another joint, or wears another palette colour:
    // vertices on either side of the seam must not merge, so more triangles stay.
    const ModelPrimitive plain = grid(8, 1.0f);
    const std::size_t plainKept = coarseIndices(plain, 0.3f, 1.0f).size();
    ASSERT_GT(plainKept, 0u);
    for (int split = 0; split < 2; ++split) {
        ModelPrimitive p = plain;
        for (ModelVertex& v : p.vertices)
            if (v.position.x > 0.45f) {
                if (split == 0) v.joints[0] = 1;
                else v.uv = {0.5f, 0.5f};
            }
        EXPECT_GT(coarseIndices(p, 0.3f, 1.0f).size(), plainKept) << (split == 0 ? "joint seam" : "colour seam");
    }
}

TEST(CoarseDetail, NothingIsMadeWhereItWouldNotPayOrTheDataIsBad) {
    EXPECT_TRUE(coarseIndices(grid(4, 1.0f), 0.01f).empty()) << "cells finer than the mesh keep every triangle";
    EXPECT_TRUE(coarseIndices(ModelPrimitive{}, 0.1f).empty());
    ModelPrimitive bad = grid(4, 1.0f);
    bad.indices.push_back(9999);
    EXPECT_TRUE(coarseIndices(bad, 0.5f).empty()) << "an index past the vertices";
    EXPECT_TRUE(coarseIndices(grid(4, 1.0f), 0.0f).empty());
    for (float wild : {NAN, INFINITY, 1e30f}) {
        ModelPrimitive p = grid(8, 1.0f);
        p.vertices[3].position.y = wild;
        EXPECT_TRUE(coarseIndices(p, 0.3f).empty()) << wild;
    }
}

TEST(CoarseDetail, ShippedCharactersGetAFarDetailAndRigidPiecesDoNot) {
    const std::filesystem::path data = PARKOUR_DATA_DIR;
    for (const char* name : {"models/characters/thief_striped.glb", "models/characters/police_officer.glb"}) {
        ModelRef m = loadModelFile(data / name, name, data);
        ASSERT_FALSE(m->broken()) << name;
        std::size_t fine = 0, coarse = 0;
        for (const ModelMesh& mesh : m->meshes)
            for (const ModelPrimitive& prim : mesh.primitives) {
                fine += prim.indices.size() / 3;
                coarse += (prim.coarseIndices.empty() ? prim.indices.size() : prim.coarseIndices.size()) / 3;
            }
        std::printf("%s: %zu triangles, %zu far\n", name, fine, coarse);
        EXPECT_LT(coarse, fine * 7 / 10) << name;
    }
    ModelRef crate = loadModelFile(data / "models/course/crate_wood.glb", "models/course/crate_wood.glb", data);
    for (const ModelMesh& mesh : crate->meshes)
        for (const ModelPrimitive& prim : mesh.primitives) EXPECT_TRUE(prim.coarseIndices.empty());
}

}  // namespace
}  // namespace engine
