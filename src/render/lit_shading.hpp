#pragma once
// The lit fragment shader every 3D mesh shares, the built-in meshes and the
// glTF models alike: lambert from the main light over a fixed ambient, the
// shadow map's test, for models the material's base colour and texture, and
// the scene's distance fog over all of it.
//
// Every vertex shader feeding it writes `vFromEye` (the vertex's world
// position minus the uniform `eye`) for the fog.

#include <string>

#include <glm/glm.hpp>

namespace render {

// The fog as one frame draws it (max 0: none).
struct FogUniforms {
    glm::vec3 eye{0.0f};
    glm::vec3 color{0.0f};
    float start = 0, invRange = 0, max = 0;
};

// The source for a shadow mode (0 none, 1 hard, 2 soft) and whether the
// mesh has a base colour texture and an emissive colour (the models: vUv,
// vEmissive, baseColorMap), and an emissive texture (emissiveMap).
std::string litFragmentSource(int shadowMode, bool textured, bool emissiveMap = false);

// The fog's GLSL (`vFromEye`, the fog uniforms, `float fogAmount()`), for a
// fragment shader of its own (the effects).
const char* fogSource();
// Sets "eye", "fogColor" and "fogParams" on the program in use.
void setFogUniforms(unsigned program, const FogUniforms& fog);

}  // namespace render
