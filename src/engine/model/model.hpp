#pragma once
// A 3D model as read from a glTF 2.0 file (.gltf or .glb): meshes with their
// materials and base colour textures, the node tree, skins and animation
// clips. It is plain data in the engine's axes, shared by every renderer that
// names the file (one read per world, see ModelCodec), and needs no GL: the
// headless run poses skeletons from it for bone attachments, the window
// uploads it once.
//
// Axes: glTF is right-handed with +Y up and a model's front towards +Z; the
// engine looks along +Z with +X to the right. Reading mirrors X (positions,
// normals, node transforms, bind matrices, clips) and turns each triangle
// over, so a model faces the object's forward and its faces stay outward.
//
// A model that could not be read at all (missing, not glTF, truncated,
// inconsistent) is `broken()`: it has no meshes and `problems` says why; the
// window draws the built-in capsule in its place. Smaller faults keep the
// model and are listed in `problems` too: a texture that is not there (drawn
// as a checkerboard), a skin with more joints than the palette holds or with
// vertices naming joints it lacks (its meshes drawn rigid, unanimated).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.hpp"

namespace engine {

// Joints one skinned draw can move: the bone palette's size.
inline constexpr int kMaxPaletteJoints = 128;

struct ModelVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0.0f};
    glm::vec4 tangent{1, 0, 0, 1};          // xyz along +u, w the bitangent's sign (normal-mapped materials)
    std::array<std::uint16_t, 4> joints{};  // indices into the skin's joints
    glm::vec4 weights{0.0f};                // sum 1 on a skinned vertex
    std::uint16_t material = 0;             // which of its primitive's `materials`
};

// Untextured materials of one mesh share a primitive (each vertex names its
// own), so a character of ten plain colours is one draw, not ten.
inline constexpr int kMaxPrimitiveMaterials = 16;
// How many coarser details a primitive may have besides its own.
inline constexpr int kCoarserDetails = 3;

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, outward faces counter-clockwise in engine axes
    std::vector<int> materials;          // model materials its vertices use (-1: the default, white); one when textured
    int mainMaterial() const { return materials.empty() ? -1 : materials.front(); }
    bool skinned = false;                // has joints and weights, and its node's skin is usable
    int influences = 0;                  // the most joints any of its vertices follows (1: rigidly bound parts)
    // The middle, far and distant details: triangles over the same vertices,
    // each list coarser than the one before (coarse_detail.hpp); an empty
    // one: the primitive has no such detail.
    std::array<std::vector<std::uint32_t>, kCoarserDetails> coarser;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

// A texture as the file holds it (PNG or JPEG bytes): decoded only by the window.
struct ModelTexture {
    std::string name;  // the image's uri or name, for messages
    std::vector<unsigned char> encoded;
    bool missing = false;  // named but not there or unreadable: drawn as a checkerboard
};

struct ModelMaterial {
    std::string name;
    Color baseColor;
    int baseColorTexture = -1;  // index into textures, -1 for none
    glm::vec3 emissive{0.0f};   // light of its own (lava, a boost pad's glow), added to the lit colour
    int emissiveTexture = -1;   // its pattern, times `emissive`; -1 for none
    int normalTexture = -1;     // a tangent-space normal map (glTF's: +Y up); -1 for none
    float normalScale = 1;      // how strongly it bends the normal
    bool doubleSided = false;
    bool blend = false;  // alphaMode BLEND
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices
    std::vector<glm::mat4> inverseBind;
    bool usable = true;  // false: too many joints for the palette, or vertices name joints it lacks
};

struct ClipChannel {
    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Step, Linear, CubicSpline };
    int node = 0;
    Path path = Path::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // ascending
    // One value per time (three for cubic spline: in-tangent, value, out-tangent);
    // xyz for translation and scale, a quaternion (x, y, z, w) for rotation.
    std::vector<glm::vec4> values;
};

struct ModelClip {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<ClipChannel> channels;
};

struct Model {
    std::string source;  // the file as messages name it (under the data root)
    std::string path;    // as a scene names it, relative to the data root
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // nodes of the scene drawn, in file order
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of the rest pose, in model space
    // Joints of the main skin whose parent is no joint: root motion stays off for them.
    std::vector<int> skeletonRoots;

    // What was wrong, one entry a fault; empty for a sound model.
    std::vector<std::string> problems;
    bool broken() const { return meshes.empty(); }

    int clipIndex(std::string_view name) const;  // -1 when absent
    int materialIndex(std::string_view name) const;  // -1 when absent
    int nodeIndex(std::string_view name) const;  // -1 when absent
    // The skin the first skinned mesh uses (-1 for none): the one a character's animator moves.
    int mainSkin() const;
    // "models/x.glb: what was wrong; and what else" for the one warning.
    std::string describeProblems() const;
};

using ModelRef = std::shared_ptr<const Model>;

}  // namespace engine
