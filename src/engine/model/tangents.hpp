#pragma once
// Per-vertex tangents for normal mapping, for a primitive whose file has
// none: MikkTSpace's idea (each triangle's tangent from how its positions
// change along its texture coordinates, summed at its corners weighted by
// the corner's angle, then made perpendicular to the vertex normal), without
// its splitting of vertices, so a mesh keeps its vertex count. The sign in w
// says which way the bitangent runs: bitangent = cross(normal, tangent) × w,
// pointing towards decreasing v, which is "up" in a glTF normal map (its
// texture coordinates start at the image's top left).
//
// Debian ships no MikkTSpace library; this is the part of it a game needs
// for meshes exported with smooth normals and shared UV seams.

#include "engine/model/model.hpp"

namespace engine {

// Fills every vertex's `tangent` from the primitive's positions, normals,
// uvs and triangles. A vertex whose triangles have no usable uv change gets
// a tangent perpendicular to its normal all the same (w = 1).
void generateTangents(ModelPrimitive& prim);

}  // namespace engine
