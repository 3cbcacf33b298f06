#pragma once
// What one frame of the 3D scene draws, gathered from the world on the CPU
// (no GL, so it can be checked in tests): the view of the first enabled
// camera, the first enabled directional light, the meshes as instances
// (opaque ones grouped by mesh so each group is one instanced draw,
// transparent ones sorted far to near after them), and the particles and
// line ribbons as coloured world-space triangles. A round mesh less than a
// tenth of the screen high is marked for its coarse detail. Renderers that
// name a glTF model go to `models` (posed by their animators), a broken
// model to the capsule in its place; a model wholly outside the view is left
// out, pose and all (its shadow with it).
//
// Characters (skinned models posed by an animator) stay out of the shadow
// map: each stands on a contact shadow instead, a soft dark disc on the
// ground found straight below it, fainter and wider the higher it is, and
// one small on screen draws a coarser detail of its model, the coarsest that
// loses less than a scene pixel (characterDetail). The shadow map covers
// what the camera sees of the course out to kShadowReach: the light's box is
// the view's slice cut down to where the casters are, its size rounded up to
// steps and its corner snapped to whole blocks of texels, so it stands still
// while the camera moves within a block (no crawling shadow edges) and the
// map is drawn again only when the box or a caster moves (`shadowKey`).
//
// Skipped, never drawn: renderers whose colour has alpha 0, and those whose
// transform is degenerate (a zero scale on any axis, or not finite).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/render_model/renderer.hpp"
#include "render/model_draw_list.hpp"

namespace engine {
class Animator;
class Atmosphere;
class LineRenderer;
class World;
}  // namespace engine

namespace render {

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
};

// Instances [first, first + count) of one mesh; coarse: drawn with the
// mesh's coarse detail (it covers little of the screen).
struct MeshBatch {
    engine::MeshKind mesh;
    int first, count;
    bool coarse = false;
};

struct EffectVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// A soft dark disc on the ground under a character.
struct ContactShadow {
    glm::vec3 centre;    // on the ground, a little above it
    glm::vec3 normal;    // the ground's, unit
    float radius;        // metres
    float strength;      // 0 to 1: how much light it takes at its middle
};

// The shadow map's side in texels (the light's box is snapped to them).
inline constexpr int kShadowMapSize = 2048;
// Metres along the view that receive the map's shadows.
inline constexpr float kShadowReach = 120;
// A character's contact shadow fades out this high above the ground.
inline constexpr float kContactShadowHeight = 4;

// Effect vertices [first, first + count) drawn with one sprite (none: plain
// colour) and one blend.
struct EffectBatch {
    const engine::Sprite* sprite;
    bool additive;
    int first, count;
};

// The scene's sky and fog as the GPU takes them (an Atmosphere, or none).
struct SkyLook {
    bool sky = false;  // false: the camera's background colour is the sky
    glm::vec3 top{0.0f}, horizon{0.0f}, bottom{0.0f};
    float curve = 1;
    glm::vec4 sunGlow{0.0f};  // rgb, strength
    float sunSharpness = 1;   // the glow's exponent over the cosine to the light
    float stars = 0;
};
struct FogLook {
    glm::vec3 color{0.0f};
    float start = 0, invRange = 0, max = 0;  // max 0: no fog
};

struct DrawList {
    bool hasCamera = false;
    glm::vec3 eye{0.0f}, forward{0, 0, 1};
    glm::mat4 view{1.0f}, projection{1.0f};
    engine::Color background{0.45f, 0.62f, 0.85f, 1};
    bool reticle = false;
    glm::vec3 right{1, 0, 0}, up{0, 1, 0};  // the camera's, in the world
    float tanHalfWidth = 0.5f, tanHalfHeight = 0.5f;
    SkyLook sky;
    FogLook fog;

    glm::vec3 toLight{0.0f};  // unit, towards the light
    glm::vec3 lightColor{1.0f};
    engine::LightShadows shadows = engine::LightShadows::None;
    glm::mat4 lightViewProjection{1.0f};
    float shadowDepthRange = 1;  // metres from the light box's near side to its far one
    // Changes whenever the shadow map would come out different: the light's
    // box or any caster moved, or the casters changed.
    std::uint64_t shadowKey = 0;

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaque, casters, transparent;
    // Lines and particles as camera-facing quads (two triangles each): the
    // alpha-blended ones far to near, then the additive ones grouped by
    // sprite (their order does not change the sum). Consecutive quads with
    // the same sprite and blend share a batch.
    std::vector<EffectVertex> effects;
    std::vector<EffectBatch> effectBatches;
    std::vector<ContactShadow> contactShadows;
    ModelDrawList models;              // renderers that name a usable model

    // Gathers the world as it stands into this list, keeping its buffers.
    void gather(engine::World& world, glm::ivec2 target);
    // The detail a character of these bounds (model units, times `scale`) draws `depth` metres ahead.
    ModelDetail characterDetail(glm::vec3 extent, float scale, float depth) const;

private:
    int targetHeight_ = 1;  // the scene's pixels, top to bottom
    struct Pending {
        engine::MeshKind mesh;
        bool coarse;
        bool casts;
        float depth;
        MeshInstance instance;
        int order = 0;  // as gathered: the sorts' last key, so they keep scene order without a buffer
    };
    void useAtmosphere(const engine::Atmosphere* a);
    void addRenderer(engine::World& world, engine::Renderer& r);
    void addContactShadow(engine::World& world, const engine::Animator& character, const engine::Renderer& r,
                          const glm::mat4& m, glm::vec3 lo, glm::vec3 hi);
    void addCasterBounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi);
    void addLine(const engine::LineRenderer& line);
    void addParticles(const engine::ParticleEffect& effect);
    struct EffectQuad {
        const engine::Sprite* sprite;
        bool additive;
        float depth;
        glm::vec3 corners[4];  // uv (0,0), (0,1), (1,1), (1,0)
        glm::vec4 color;
        int order = 0;  // as gathered: the sort's last key (in place, no buffer a frame)
    };
    void fitShadows(float farPlane);
    void keyShadows();
    void batch();
    void batchEffects();
    std::vector<EffectQuad> quads_;
    std::vector<Pending> pending_, seeThrough_;
    bool inView(glm::vec3 centre, float radius) const;
    std::vector<engine::Particle> particles_;
    std::vector<engine::GameObject*> roots_;
    std::vector<const engine::Animator*> characters_;  // this frame's, each with its contact shadow
    glm::vec4 frustum_[6];  // planes of the view, facing in
    float near_ = 0.1f;
    glm::mat4 lightView_{1.0f};                     // the light's turn only: the box is placed in its axes
    glm::vec3 castersMin_{0.0f}, castersMax_{0.0f};  // the casters' bounds in the light's axes
    bool anyCaster_ = false;
};

}  // namespace render
