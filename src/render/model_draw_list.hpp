#pragma once
// The glTF models of one frame, gathered on the CPU (no GL, so tests can
// check it): each renderer's model as one instance per drawn primitive,
// grouped so that every (model, primitive) is one instanced draw, with the
// bone palettes of every skinned instance in one array the window uploads
// once a frame. A see-through tint (alpha below 1) draws after the opaque
// ones, far to near. A broken model is not here: DrawList draws the
// capsule in its place.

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

struct ModelBatch {
    const engine::Model* model;
    int mesh, primitive;
    bool skinned;
    bool emissiveMap;  // its material glows through a texture
    bool oneJoint;     // every vertex follows one joint: the shader reads one bone, not four
    bool normalMap;    // its material has a normal map: the shader variant that reads it
    int first, count;  // instances [first, first + count)
};

struct ModelDrawList {
    std::vector<engine::ModelRef> models;  // every model drawn this frame, once
    std::vector<ModelInstance> instances;
    std::vector<ModelBatch> opaque, casters, transparent;
    std::vector<glm::mat4> palettes;

    void clear();
    // A renderer whose model is usable; `depth` along the view, for sorting see-through ones.
    void add(engine::Renderer& r, const glm::mat4& object, glm::vec4 tint, float depth);
    // Groups what was added into batches.
    void finish();

private:
    struct Pending {
        const engine::Model* model;
        int mesh, primitive;
        bool skinned, casts;
        float depth;
        ModelInstance instance;
    };
    std::vector<Pending> pending_, seeThrough_;
};

}  // namespace render
