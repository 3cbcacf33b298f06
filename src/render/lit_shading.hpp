#pragma once
// The lit fragment shader every 3D mesh shares, the built-in meshes and the
// glTF models alike: lambert from the main light over a fixed ambient, the
// shadow map's test, and for models the material's base colour and texture.

#include <string>

namespace render {

// The source for a shadow mode (0 none, 1 hard, 2 soft) and whether the
// mesh has a base colour texture and an emissive colour (the models: vUv,
// vEmissive, baseColorMap), and an emissive texture (emissiveMap).
std::string litFragmentSource(int shadowMode, bool textured, bool emissiveMap = false);

}  // namespace render
