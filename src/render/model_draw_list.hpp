#pragma once
// The glTF models of one frame, gathered on the CPU (no GL, so tests can
// check it): each renderer's model as one instance per drawn primitive,
// grouped so that every (model, primitive) is one instanced draw, with the
// bone palettes of every skinned instance in one array the window uploads
// once a frame. A see-through tint (alpha below 1) draws after the opaque
// ones, far to near. A broken model is not here: DrawList draws the
// capsule in its place. Skinned primitives never go into the shadow map
// (characters stand on a contact shadow instead, and a map of only still
// casters can be kept from frame to frame); an instance small on screen
// draws its primitives' middle or far detail where they have one.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/model/model.hpp"

namespace engine {
class Renderer;
}

namespace render {

struct ModelInstance {
    glm::mat4 model;    // object × node for rigid meshes; the object's for skinned ones (the palette places the rest)
    glm::vec4 color;    // the renderer's tint, times the primitive's material in the shader
    int paletteBase;    // first matrix of this instance's palette in `palettes` (skinned)
    int recolor;        // a model material the tint replaces (the rest keep theirs); -1: the tint multiplies all
    int pad[2];
};

// Which of a primitive's index lists an instance draws (coarse_detail.hpp).
enum class ModelDetail : std::uint8_t { Full, Middle, Far, Distant };  // the coarser ones: ModelPrimitive::coarser
static_assert(static_cast<int>(ModelDetail::Distant) == engine::kCoarserDetails);

struct ModelBatch {
    const engine::Model* model;
    int mesh, primitive;
    bool skinned;
    bool emissiveMap;  // its material glows through a texture
    bool oneJoint;     // every vertex follows one joint: the shader reads one bone, not four
    bool normalMap;    // its material has a normal map: the shader variant that reads it
    int first, count;  // instances [first, first + count)
    ModelDetail detail = ModelDetail::Full;  // one the primitive has (else its full detail)
};

struct ModelDrawList {
    std::vector<engine::ModelRef> models;  // every model drawn this frame, once
    std::vector<ModelInstance> instances;
    std::vector<ModelBatch> opaque, casters, transparent;
    std::vector<glm::mat4> palettes;

    void clear();
    // How one renderer's model is drawn this frame.
    struct Use {
        bool casts = true;    // its rigid primitives go into the shadow map (skinned ones never do)
        ModelDetail detail = ModelDetail::Full;  // it is small on screen: a coarser detail
        bool seen = true;     // in view (else only its shadow is drawn)
    };
    // A renderer whose model is usable; `depth` along the view, for sorting see-through ones.
    void add(engine::Renderer& r, const glm::mat4& object, glm::vec4 tint, float depth, Use use);
    // Groups what was added into batches.
    void finish();

private:
    struct Pending {
        const engine::Model* model;
        int mesh, primitive;
        bool skinned, casts;
        ModelDetail detail;
        bool seen;
        float depth;
        ModelInstance instance;
        int order = 0;  // as gathered: the sorts' last key, so they keep scene order without a buffer
    };
    std::vector<Pending> pending_, seeThrough_;
    std::vector<int> bases_;  // per skin of the model being added: its palette's first matrix
};

}  // namespace render
