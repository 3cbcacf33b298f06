#pragma once
// The 3D scene, seen through the first enabled camera: every active
// Renderer's built-in mesh through its object's transform in its material's
// "_Color" (grey without one), lit by the first directional light (lambert
// and a fixed ambient), with a shadow map from that light when its shadows
// are Hard or Soft (Soft: 3 × 3 filtered). The map holds still casters
// only and is drawn again only when DrawList's shadow key changes (the
// light's box or a caster moved), so a frame whose course stands still reads
// last frame's. Opaque meshes go first, one instanced draw per mesh; then
// the characters' contact shadows darken the ground under them; see-through
// ones follow far to near; then line renderers as camera-facing ribbons and
// particle effects as billboards (textured by their sprites, alpha-blended
// far to near, then additive ones). The camera's reticle flag adds a
// crosshair at the screen centre.
// Renderers that name a glTF model are drawn by ModelPass in the same
// passes (shadows, opaque, see-through), skinned on the GPU.
// Without a camera nothing is drawn.

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "render/draw_list.hpp"
#include "render/mesh_data.hpp"
#include "render/model_pass.hpp"
#include "render/scene_renderer.hpp"
#include "render/sky_pass.hpp"
#include "render/texture_cache.hpp"

namespace render {

class ModelRenderer final : public SceneRenderer {
public:
    ModelRenderer();
    ~ModelRenderer() override;
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    void draw(engine::World& world, DrawContext& ctx) override;
    // The camera's aim mark, when the last draw's camera asks for one: drawn
    // with the HUD at the frame's size, after the scene (which may be drawn smaller).
    void drawReticle(DrawContext& ctx) const;
    // The last frame's list and the GL draw calls it took (shadows included).
    const DrawList& lastFrame() const { return list_; }
    int drawCalls() const { return drawCalls_; }
    // Times the shadow map was drawn so far (a still course draws it once).
    int shadowMapRenders() const { return shadowRenders_; }
    const ModelPass& models() const { return models_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    // Each batch in its detail; `coarse`: every batch coarse (the shadow map).
    void drawBatches(const std::vector<MeshBatch>& batches, bool coarse = false);
    static GpuMesh upload(const MeshData& data, unsigned instances);
    void shadowPass();
    ModelPass models_;
    SkyPass sky_;
    void drawEffects(TextureCache& textures);
    FogUniforms fogUniforms() const;
    unsigned effectTexture(const engine::Sprite* sprite, TextureCache& textures);
    void drawContactShadows();
    void depthPrePass(const glm::mat4& viewProjection);

    DrawList list_;
    std::array<GpuMesh, kMeshKinds> meshes_{}, coarseMeshes_{};
    unsigned instanceVbo_ = 0, effectVao_ = 0, effectVbo_ = 0, contactVao_ = 0, contactVbo_ = 0;
    std::array<unsigned, 3> litPrograms_{};  // by shadow mode: none, hard, soft
    unsigned depthProgram_ = 0, effectProgram_ = 0, contactProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    bool shadowDrawn_ = false;  // the map holds the casters of `shadowKey_`
    std::uint64_t shadowKey_ = 0;
    int shadowRenders_ = 0;
    struct ContactVertex {
        glm::vec3 position;
        glm::vec2 disc;  // -1 to 1 across the disc
        float strength;
    };
    std::vector<ContactVertex> contactVertices_;
    int drawCalls_ = 0;
    std::unordered_set<unsigned> mipmapped_;  // sprite textures an effect has mipmapped
};

}  // namespace render
