#include "render/model_renderer.hpp"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "render/gl.hpp"
#include "render/gl_program.hpp"
#include "render/lit_shading.hpp"
#include "engine/world/world.hpp"
#include "render/quad_batch.hpp"
#include "render/texture_cache.hpp"

namespace render {

namespace {

constexpr int kShadowSize = kShadowMapSize;
constexpr float kAmbient = 0.35f;
// The shadow test's bias in metres, grazing and facing the light (the map's
// depth range varies with the course, so it is turned into depth per frame).
constexpr float kBiasGrazing = 0.25f, kBiasFacing = 0.05f;

// Per instance: the model matrix in attributes 2 to 5, the colour in 6.
const char* kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
invariant gl_Position;  // the depth pre-pass and the lit pass must place a vertex alike
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vFog = fogAt(world.xyz);
    // The inverse transpose of rotation × scale, without an inverse.
    mat3 m = mat3(model);
    vec3 k = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (normal / k);
    vColor = color;
    vLight = lightViewProjection * world;
    gl_Position = viewProjection * world;
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 lightViewProjection;
invariant gl_Position;
void main() {
    vec4 world = model * vec4(position, 1.0);  // as the lit pass has it, so the depth pre-pass matches it
    gl_Position = lightViewProjection * world;
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Lines and particles: a colour per vertex times the sprite (white for none).
const char* kEffectVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform mat4 viewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = color;
    vUv = uv;
    vFog = fogAt(position);
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Fogged as the lit meshes are; an additive one (fogTint 0) fades to nothing
// instead, since adding the fog's colour would brighten it.
const char* kEffectFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D sprite;
uniform float fogTint;
out vec4 outColor;
void main() {
    vec4 c = vColor * texture(sprite, vUv);
    outColor = vec4(mix(c.rgb, fogColor * fogTint, fogAmount()), c.a);
}
)";

// A contact shadow: a disc whose darkness falls off smoothly to nothing at
// its rim, blended as dst × (1 - alpha).
const char* kContactVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 disc;
layout(location = 2) in float strength;
uniform mat4 viewProjection;
out vec2 vDisc;
out float vStrength;
void main() {
    vDisc = disc;
    vStrength = strength;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

const char* kContactFragment = R"(#version 330 core
in vec2 vDisc;
in float vStrength;
out vec4 outColor;
void main() {
    float r2 = min(dot(vDisc, vDisc), 1.0);
    float falloff = 1.0 - r2;
    outColor = vec4(0.0, 0.0, 0.0, vStrength * falloff);
}
)";

void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Points the instance attributes of the bound VAO at instances from `first` on.
void pointInstances(int first) {
    // Core 3.3 draws have no base instance, so the starting instance goes into the byte offsets
    // instead.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    // A mat4 attribute takes four locations, one per column: columns 0 to 3 lie 0, 16, 32 and 48
    // bytes into the model matrix.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              offset(base + offsetof(MeshInstance, model) + sizeof(glm::vec4) * c));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), offset(base + offsetof(MeshInstance, color)));
}

// The location is -1 for a uniform the linker dropped, and glUniform calls ignore -1, so draw()
// can set the shadow uniforms even for the program without shadows.
int uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// A mesh's buffers and a VAO reading it, with the instance attributes on `instances`.
ModelRenderer::GpuMesh ModelRenderer::upload(const MeshData& data, unsigned instances) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    // The VAO is bound first, since it records the attribute pointers and the element buffer set
    // after it.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(data.indices.size());
    // Each attribute keeps the array buffer that was bound when its pointer was set, so 0 and 1
    // stay on the mesh's own buffer while 2 to 6 read the instances.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (int a = 2; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    pointInstances(0);
    return g;
}

ModelRenderer::ModelRenderer() {
    const std::string litVertex = std::string("#version 330 core\n") + fogVertexSource() + kLitVertex;
    for (int mode = 0; mode < 3; ++mode) {
        const std::string fragment = litFragmentSource(mode, false);
        litPrograms_[mode] = linkProgram("Mesh", litVertex.c_str(), fragment.c_str());
    }
    depthProgram_ = linkProgram("Shadow", kDepthVertex, kDepthFragment);
    const std::string effectFragment = std::string("#version 330 core\n") + fogSource() + kEffectFragment;
    const std::string effectVertex = std::string("#version 330 core\n") + fogVertexSource() + kEffectVertex;
    effectProgram_ = linkProgram("Effect", effectVertex.c_str(), effectFragment.c_str());
    contactProgram_ = linkProgram("Contact shadow", kContactVertex, kContactFragment);

    glGenBuffers(1, &instanceVbo_);
    for (int k = 0; k < kMeshKinds; ++k) {
        meshes_[k] = upload(buildMesh(static_cast<engine::MeshKind>(k)), instanceVbo_);
        coarseMeshes_[k] = upload(buildMesh(static_cast<engine::MeshKind>(k), MeshDetail::Coarse), instanceVbo_);
    }

    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), offset(offsetof(EffectVertex, position)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), offset(offsetof(EffectVertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), offset(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);

    glGenVertexArrays(1, &contactVao_);
    glGenBuffers(1, &contactVbo_);
    glBindVertexArray(contactVao_);
    glBindBuffer(GL_ARRAY_BUFFER, contactVbo_);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ContactVertex), offset(offsetof(ContactVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ContactVertex), offset(offsetof(ContactVertex, disc)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ContactVertex), offset(offsetof(ContactVertex, strength)));
    for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);

    // The shadow map: depth only, compared in the sampler (hardware PCF where the driver has it).
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampled outside its box the map reads as depth 1: lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
}

ModelRenderer::~ModelRenderer() {
    for (auto* set : {&meshes_, &coarseMeshes_})
        for (GpuMesh& g : *set) {
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ebo);
            glDeleteVertexArrays(1, &g.vao);
        }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &effectVbo_);
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteBuffers(1, &contactVbo_);
    glDeleteVertexArrays(1, &contactVao_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    for (unsigned p : {litPrograms_[0], litPrograms_[1], litPrograms_[2], depthProgram_, effectProgram_, contactProgram_})
        glDeleteProgram(p);
}

void ModelRenderer::drawBatches(const std::vector<MeshBatch>& batches, bool coarse) {
    for (const MeshBatch& b : batches) {
        const auto& set = coarse || b.coarse ? coarseMeshes_ : meshes_;
        // The modulo keeps an out-of-range kind inside the array: with five kinds, 7 gives 7 % 5 =
        // 2.
        const GpuMesh& g = set[static_cast<std::size_t>(b.mesh) % set.size()];
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // A batch is a contiguous run of b.count instances from b.first, so moving the pointers
        // there lets the draw count from 0.
        pointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++drawCalls_;
    }
}

void ModelRenderer::shadowPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(uniform(depthProgram_, "lightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(list_.lightViewProjection));
    // The faces towards the light only (half the triangles, which is much of
    // this pass's cost in a software rasteriser); the light's view is not
    // mirrored as the camera's is, so they wind counter-clockwise. The
    // offset keeps lit faces clean.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    drawBatches(list_.casters, true);
    models_.drawShadows(list_.models, list_.lightViewProjection);
    glEnable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

FogUniforms ModelRenderer::fogUniforms() const {
    return {list_.eye, list_.forward, list_.fog.color, list_.fog.start, list_.fog.invRange, list_.fog.max};
}

// The sprite's texture, mipmapped the first time an effect draws it: a
// particle far off samples a smaller copy instead of shimmering.
unsigned ModelRenderer::effectTexture(const engine::Sprite* sprite, TextureCache& textures) {
    if (!sprite) return textures.white().id;
    const Texture& t = textures.sprite(sprite->path);
    if (!t.placeholder && mipmapped_.insert(t.id).second) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    return t.id;
}

void ModelRenderer::drawEffects(TextureCache& textures) {
    if (list_.effects.empty()) return;
    glUseProgram(effectProgram_);
    const glm::mat4 vp = list_.projection * list_.view;
    glUniformMatrix4fv(uniform(effectProgram_, "viewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    setFogUniforms(effectProgram_, fogUniforms());
    glUniform1i(uniform(effectProgram_, "sprite"), 0);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.effects.size() * sizeof(EffectVertex)),
                 list_.effects.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const EffectBatch& b : list_.effectBatches) {
        glBindTexture(GL_TEXTURE_2D, effectTexture(b.sprite, textures));
        if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(uniform(effectProgram_, "fogTint"), b.additive ? 0.0f : 1.0f);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++drawCalls_;
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The still opaque meshes' depth alone, before any is shaded: a software
// rasteriser's cost is shading, and with the depth laid down first each
// pixel of the course is shaded once, by the surface in front, however many
// buildings stand behind it. The lit pass after it tests less-or-equal; the
// pre-pass's depth sits a hair further, so the same surface always passes.
void ModelRenderer::depthPrePass(const glm::mat4& viewProjection) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(uniform(depthProgram_, "lightViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    drawBatches(list_.opaque);
    models_.drawDepth(list_.models, viewProjection);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

void ModelRenderer::drawContactShadows() {
    if (list_.contactShadows.empty()) return;
    contactVertices_.clear();
    for (const ContactShadow& c : list_.contactShadows) {
        // Two axes across the ground's normal.
        const glm::vec3 other = std::abs(c.normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        const glm::vec3 u = glm::normalize(glm::cross(c.normal, other)) * c.radius;
        const glm::vec3 v = glm::cross(c.normal, u);
        const ContactVertex a{c.centre - u - v, {-1, -1}, c.strength}, b{c.centre + u - v, {1, -1}, c.strength},
            d{c.centre + u + v, {1, 1}, c.strength}, e{c.centre - u + v, {-1, 1}, c.strength};
        for (const ContactVertex& q : {a, b, d, a, d, e}) contactVertices_.push_back(q);
    }
    glUseProgram(contactProgram_);
    const glm::mat4 vp = list_.projection * list_.view;
    glUniformMatrix4fv(uniform(contactProgram_, "viewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(contactVao_);
    glBindBuffer(GL_ARRAY_BUFFER, contactVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(contactVertices_.size() * sizeof(ContactVertex)),
                 contactVertices_.data(), GL_STREAM_DRAW);
    // Over the ground, under everything standing on it: tested, never written, pulled towards the eye.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // the target keeps its alpha
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(contactVertices_.size()));
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void ModelRenderer::drawReticle(DrawContext& ctx) const {
    if (!list_.hasCamera || !list_.reticle) return;
    const glm::vec2 c = glm::vec2(ctx.size) * 0.5f;
    const float unit = static_cast<float>(std::min(ctx.size.x, ctx.size.y));
    const float arm = std::max(3.0f, unit * 0.02f), thick = std::max(1.0f, unit * 0.003f), gap = arm * 0.35f;
    auto bar = [&](glm::vec2 lo, glm::vec2 hi, engine::Color color) {
        ctx.quads.add(Quad{{lo, {lo.x, hi.y}, hi, {hi.x, lo.y}}, {0, 0}, {1, 1}, color}, ctx.textures.white().id);
    };
    // A dark outline under white arms, so it shows on sky and on ground.
    for (int pass = 0; pass < 2; ++pass) {
        const float grow = pass == 0 ? thick : 0;
        const engine::Color color = pass == 0 ? engine::Color{0, 0, 0, 0.6f} : engine::Color::white();
        for (int side : {-1, 1}) {
            const float near = gap * static_cast<float>(side), far = (gap + arm) * static_cast<float>(side);
            bar({c.x + std::min(near, far) - grow, c.y - thick - grow}, {c.x + std::max(near, far) + grow, c.y + thick + grow},
                color);
            bar({c.x - thick - grow, c.y + std::min(near, far) - grow}, {c.x + thick + grow, c.y + std::max(near, far) + grow},
                color);
        }
    }
    ctx.quads.flush();
}

void ModelRenderer::draw(engine::World& world, DrawContext& ctx) {
    drawCalls_ = 0;
    list_.gather(world, ctx.size);
    if (!list_.hasCamera) return;
    models_.prepare(list_.models, [&world](std::string_view text) { world.logger().warning(std::string(text)); });

    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.instances.size() * sizeof(MeshInstance)),
                 list_.instances.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const bool shadows =
        list_.shadows != engine::LightShadows::None && (!list_.casters.empty() || !list_.models.casters.empty());
    // The map of still casters is kept until the light's box or a caster moves.
    if (shadows && (!shadowDrawn_ || list_.shadowKey != shadowKey_)) {
        shadowPass();
        shadowDrawn_ = true;
        shadowKey_ = list_.shadowKey;
        ++shadowRenders_;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, ctx.size.x, ctx.size.y);
    const engine::Color bg = list_.background;
    // With a sky the clear colour is the sky's bottom: the dome ends where its gradient reaches it.
    const glm::vec3 clear = list_.sky.sky ? list_.sky.bottom : glm::vec3(bg.r, bg.g, bg.b);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const unsigned lit = litPrograms_[!shadows ? 0 : list_.shadows == engine::LightShadows::Soft ? 2 : 1];
    glUseProgram(lit);
    const glm::mat4 vp = list_.projection * list_.view;
    glUniformMatrix4fv(uniform(lit, "viewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(uniform(lit, "lightViewProjection"), 1, GL_FALSE, glm::value_ptr(list_.lightViewProjection));
    glUniform3fv(uniform(lit, "toLight"), 1, glm::value_ptr(list_.toLight));
    glUniform3fv(uniform(lit, "lightColor"), 1, glm::value_ptr(list_.lightColor));
    glUniform1f(uniform(lit, "ambient"), kAmbient);
    const glm::vec2 bias = glm::vec2(kBiasGrazing, kBiasFacing) / std::max(list_.shadowDepthRange, 1.0f);
    glUniform2fv(uniform(lit, "shadowBias"), 1, glm::value_ptr(bias));
    glUniform1i(uniform(lit, "shadowMap"), 1);
    const FogUniforms fog = fogUniforms();
    setFogUniforms(lit, fog);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Hard: one texel a tap, the cheapest test; soft: each of its taps filtered over four.
    const GLint filter = list_.shadows == engine::LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glActiveTexture(GL_TEXTURE0);

    // The view mirrors Z (the engine looks along +Z), so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    depthPrePass(vp);
    // A software GL shades vertices and bins triangles on this thread and
    // rasterises only once the commands are flushed: handing it the course's
    // depth now lets its raster threads work while this thread sets up the
    // lit course.
    glFlush();
    glUseProgram(lit);
    const LitUniforms lighting{vp,
                               list_.lightViewProjection,
                               list_.toLight,
                               list_.lightColor,
                               kAmbient,
                               !shadows ? 0 : list_.shadows == engine::LightShadows::Soft ? 2 : 1,
                               fog,
                               bias};
    // The course, then the characters: setting up a crowd's triangles is the
    // longest stretch of this thread's frame, and with the course flushed
    // first a software GL shades the course meanwhile. Shading the course
    // behind the characters too costs less than the wait it saves.
    glUseProgram(lit);
    drawBatches(list_.opaque);
    models_.drawOpaque(list_.models, lighting, ModelPass::Part::Rigid);
    glFlush();
    models_.drawOpaque(list_.models, lighting, ModelPass::Part::Skinned);
    glDepthFunc(GL_LESS);
    drawContactShadows();
    // The sky behind everything opaque, only where nothing covers it.
    drawCalls_ += sky_.draw(list_);
    glEnable(GL_CULL_FACE);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(lit);
    drawBatches(list_.transparent);
    models_.drawTransparent(list_.models, lighting);
    drawCalls_ += models_.drawCalls();
    drawEffects(ctx.textures);
    glFlush();  // the scene rasterises while the UI is laid out and set up

    // Leave the state the UI's quads expect.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

}  // namespace render
