#pragma once
// The built-in meshes as vertex and index lists, made on the CPU so they can
// be checked without GL: positions, outward normals, triangles wound
// counter-clockwise seen from outside ((b - a) × (c - a) points out).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render_model/renderer.hpp"

namespace render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

inline constexpr int kMeshKinds = 5;  // the values of engine::MeshKind

// Fine: what the camera sees near. Coarse: fewer triangles for round meshes
// small on screen and for the shadow map, whose silhouettes need few
// (triangles are much of a frame's cost in a software rasteriser).
enum class MeshDetail { Fine, Coarse };

// The mesh of a kind; a value outside the enumeration gives the cube.
MeshData buildMesh(engine::MeshKind kind, MeshDetail detail = MeshDetail::Fine);

}  // namespace render
