#pragma once
// The lit fragment shader every 3D mesh shares, the built-in meshes and the
// glTF models alike: lambert from the main light over a fixed ambient, the
// shadow map's test, for models the material's base colour and texture, and
// the scene's distance fog over all of it.
//
// Every vertex shader feeding it includes fogVertexSource() and writes
// `vFog = fogAt(world position)`.

#include <string>

#include <glm/glm.hpp>

namespace render {

// The fog as one frame draws it (max 0: none).
struct FogUniforms {
    glm::vec3 eye{0.0f}, forward{0, 0, 1};  // the camera's place and view direction
    glm::vec3 color{0.0f};
    float start = 0, invRange = 0, max = 0;
};

// The source for a shadow mode (0 none, 1 hard, 2 soft) and whether the
// mesh has a base colour texture and an emissive colour (the models: vUv,
// vEmissive, baseColorMap), an emissive texture (emissiveMap) and a normal
// map (normalMap, normalScale; the vertex shader writes vTangent: the world
// tangent in xyz, the bitangent's sign in w). Each is a variant of its own,
// never a branch: a software rasteriser would run the unused side too.
std::string litFragmentSource(int shadowMode, bool textured, bool emissiveMap = false, bool normalMap = false);

// The fog's GLSL for a fragment shader of its own (the effects): `vFog`,
// the fog uniforms, `float fogAmount()`.
const char* fogSource();
// Its vertex side: the uniforms and `float fogAt(vec3 world)` for `out float vFog`.
const char* fogVertexSource();
// Sets "eye", "fogForward", "fogColor" and "fogParams" on the program in use.
void setFogUniforms(unsigned program, const FogUniforms& fog);

}  // namespace render
