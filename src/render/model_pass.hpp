#pragma once
// Draws the frame's glTF models (ModelDrawList) in GL: every model's
// primitives uploaded once into buffers and its textures once (decoded from
// the file's PNG or JPEG, mipmapped; one that does not decode is the
// checkerboard, with one warning), then one instanced draw per primitive.
// Skinned primitives are skinned on the GPU: the palettes of every skinned
// instance go up once a frame in one buffer texture, and each instance reads
// its own from its palette's first matrix.
//
// The 3D pass (ModelRenderer) calls it inside its own frame: shadows, the
// opaque meshes, the see-through ones, with the light and shadow map it has
// set up.

#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "render/lit_shading.hpp"
#include "render/model_draw_list.hpp"

namespace render {

// What the 3D pass hands to every lit draw.
struct LitUniforms {
    glm::mat4 viewProjection, lightViewProjection;
    glm::vec3 toLight, lightColor;
    float ambient;
    int shadowMode;        // 0 none, 1 hard, 2 soft
    FogUniforms fog;
    glm::vec2 shadowBias;  // the shadow test's depth bias, grazing and facing the light
};

class ModelPass {
public:
    using Warn = std::function<void(std::string_view)>;
    ModelPass();
    ~ModelPass();
    ModelPass(const ModelPass&) = delete;
    ModelPass& operator=(const ModelPass&) = delete;

    // Uploads the models new this frame, the instances and the palettes.
    void prepare(const ModelDrawList& list, const Warn& warn);
    void drawShadows(const ModelDrawList& list, const glm::mat4& lightViewProjection);
    // The rigid opaque models' depth alone, through the camera (the frame's depth pre-pass).
    void drawDepth(const ModelDrawList& list, const glm::mat4& viewProjection);
    // Which opaque models a call draws: the frame draws the characters first
    // (they cover much of what stands behind them), the rest after.
    enum class Part { All, Skinned, Rigid };
    void drawOpaque(const ModelDrawList& list, const LitUniforms& u, Part part = Part::All);
    void drawTransparent(const ModelDrawList& list, const LitUniforms& u);
    int drawCalls() const { return drawCalls_; }
    // Models whose buffers are on the GPU (each once, however many instances).
    std::size_t uploadedModels() const { return models_.size(); }
    // The anisotropic filtering textures get (1: the driver offers none).
    float anisotropy() const { return anisotropy_; }

private:
    struct GpuPrimitive {
        unsigned vao = 0, vbo = 0, ebo = 0;
        // Each detail's indices (ModelDetail: the full one, then the coarser
        // ones), one after the other in the one buffer.
        std::array<int, 1 + engine::kCoarserDetails> first{}, count{};
        unsigned texelVbo = 0;  // a palette-painted primitive's colour a vertex (vertex_texels.hpp); 0: none
    };
    struct GpuModel {
        engine::ModelRef model;  // kept while uploaded
        std::vector<std::vector<GpuPrimitive>> meshes;
        std::vector<unsigned> textures;  // by model texture; 0 for none
        int unusedFrames = 0;
    };
    GpuModel& upload(const engine::ModelRef& model, const Warn& warn);
    void drawBatches(const std::vector<ModelBatch>& batches, bool lit, bool shadows, Part part = Part::All);
    void bindMaterial(unsigned program, const engine::Model& model, const GpuModel& gpu,
                      const engine::ModelPrimitive& prim);
    unsigned program(bool skinned, bool oneJoint, bool lit, bool emissiveMap, bool normalMap, bool texels);

    std::unordered_map<const engine::Model*, GpuModel> models_;
    unsigned instanceVbo_ = 0, paletteBuffer_ = 0, paletteTexture_ = 0;
    unsigned white_ = 0, checker_ = 0, flatNormal_ = 0;
    float anisotropy_ = 1;  // the filtering's most taps a texel (1: the driver has none)
    int minFilter_ = 0;     // between mipmaps: blended on a GPU, the nearer one on a software GL
    std::map<int, unsigned> programs_;  // by variant: lit, skinned, emissive map, one joint, shadow mode, normal map
    LitUniforms lighting_{};
    int shadowMode_ = 0;
    int drawCalls_ = 0;
};

}  // namespace render
