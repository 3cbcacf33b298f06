/*
 * Draws a frame's gathered model batches with OpenGL, keeping GPU copies of the models from frame
 * to frame. prepare comes first each frame: it uploads new models, drops long unused ones and
 * sends the instances and palettes that the batches index into. The shadow, depth, opaque and
 * see-through passes then go through one batch loop, which picks a shader variant, sets its
 * uniforms and points the vertex array at the batch's instances. The passes share the stored
 * lighting and shadow mode, so each sets what it needs before entering the loop. Everything here
 * needs the GL context current.
 */
#include "render/model_pass.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "render/gl.hpp"
#include "render/gl_program.hpp"
#include "render/lit_shading.hpp"
#include "render/render_scale.hpp"
#include "render/vertex_texels.hpp"

namespace render {

namespace {

// Vertex attributes: 0 position, 1 normal, 7 uv, 8 joints, 9 weights;
// per instance: 2-5 the model matrix, 6 the tint, 10 the palette's first matrix.
// 14: a palette-painted primitive's colour a vertex (vertex_texels.hpp), read instead of its texture.
const char* kModelVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
layout(location = 7) in vec2 uv;
layout(location = 11) in int recolor;
layout(location = 12) in int material;
#ifdef NORMAL_MAP
layout(location = 13) in vec4 tangent;
out vec4 vTangent;
#endif
#ifdef VERTEX_TEXEL
layout(location = 14) in vec4 texel;  // the base colour texture's colour under this vertex, read at upload
#endif
#ifdef SKINNED
layout(location = 8) in uvec4 joints;
layout(location = 9) in vec4 weights;
layout(location = 10) in int paletteBase;
uniform samplerBuffer palettes;
mat4 bone(uint j) {
    int at = (paletteBase + int(j)) * 4;
    return mat4(texelFetch(palettes, at), texelFetch(palettes, at + 1), texelFetch(palettes, at + 2),
                texelFetch(palettes, at + 3));
}
#endif
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
// The depth pre-pass and the lit pass must place a vertex alike.
invariant gl_Position;
// The primitive's materials, by the vertex's `material`: colour, glow and which model material it is.
uniform vec4 materialColor[16];
uniform vec3 materialEmissive[16];
uniform int materialId[16];
#ifdef LIT
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
#ifndef VERTEX_TEXEL
out vec2 vUv;
out vec3 vEmissive;
#endif
#endif
void main() {
    vec4 p = vec4(position, 1.0);
    vec3 n = normal;
#ifdef SKINNED
#ifdef ONE_JOINT
    mat4 skin = bone(joints.x);  // a texel fetch is dear in a software vertex shader: one bone, not four
#else
    mat4 skin = weights.x * bone(joints.x) + weights.y * bone(joints.y) + weights.z * bone(joints.z) +
                weights.w * bone(joints.w);
#endif
    p = skin * p;
    n = mat3(skin) * n;
#ifdef NORMAL_MAP
    vec3 t = mat3(skin) * tangent.xyz;
#endif
#elif defined(NORMAL_MAP)
    vec3 t = tangent.xyz;
#endif
    vec4 world = model * p;
#ifdef LIT
    // The inverse transpose of rotation × scale, without an inverse (as the built-in meshes).
    mat3 m = mat3(model);
    vec3 k = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (n / k);
#ifdef NORMAL_MAP
    vTangent = vec4(m * t, tangent.w);  // a tangent follows the surface: the model matrix itself
#endif
    // A recoloured material takes the renderer's colour instead of its own; the others keep theirs.
    vec4 own = materialColor[material];
    vColor = recolor < 0 ? color * own : materialId[material] == recolor ? color : vec4(own.rgb, own.a * color.a);
#ifdef VERTEX_TEXEL
    vColor *= texel;
#else
    vEmissive = materialEmissive[material];
    vUv = uv;
#endif
    vLight = lightViewProjection * world;
    vFog = fogAt(world.xyz);
    gl_Position = viewProjection * world;
#else
    gl_Position = lightViewProjection * world;
#endif
}
)";

// No colour output: the rasteriser writes the depth by itself. It has its own version line because
// it is compiled as it stands, without the variant defines.
const char* kModelDepthFragment = R"(#version 330 core
void main() {}
)";

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
void* attribOffset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// A name the linked variant does not use gives -1, and GL ignores a glUniform call on -1. That
// lets the setters below send the same uniforms to every variant.
int uniformOf(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// Points the instance attributes of the bound VAO at instances from `first` on.
void pointModelInstances(int first) {
    // GL 3.3 has no draw call that takes a first instance, so the attribute pointers move instead.
    // An instance is 96 bytes (64 matrix, 16 colour, 16 integers), so first = 3 starts at byte
    // 288. instanceVbo_ must be bound to GL_ARRAY_BUFFER, as each pointer call records the buffer
    // bound at that moment.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(ModelInstance);
    // A mat4 attribute takes four locations in a row, one a column: 2, 3, 4 and 5 here.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                              attribOffset(base + offsetof(ModelInstance, model) + sizeof(glm::vec4) * c));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance), attribOffset(base + offsetof(ModelInstance, color)));
    glVertexAttribIPointer(10, 1, GL_INT, sizeof(ModelInstance), attribOffset(base + offsetof(ModelInstance, paletteBase)));
    glVertexAttribIPointer(11, 1, GL_INT, sizeof(ModelInstance), attribOffset(base + offsetof(ModelInstance, recolor)));
}

// Anisotropic filtering where the driver offers it (GL 4.6 or the EXT
// extension): textures seen at a slant (the roof under the runner, a facade
// along the street) stay sharp instead of blurring to their smaller
// mipmaps. Mesa's software rasterisers offer it too, but there it nearly
// triples a level's frame (docs/benchmarks.md), so on them it is off unless
// PARKOUR_ANISOTROPY asks for it (1 to 16; 1 is off).
constexpr float kAnisotropy = 4;

// The anisotropy to use for mipmapped textures: 1 when no extension offers it, else the default,
// the software choice or the environment's, held to the driver's limit.
float driverAnisotropy() {
    GLint count = 0;
    // A core profile lists its extensions one by one by index; the single long string of older GL
    // is not available there.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    bool offered = false;
    for (GLint i = 0; i < count && !offered; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        offered = name && (std::string_view(name) == "GL_EXT_texture_filter_anisotropic" ||
                           std::string_view(name) == "GL_ARB_texture_filter_anisotropic");
    }
    // The limit must not be queried without the extension, since its enum would then be an error.
    if (!offered) return 1;
    GLfloat most = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    float wanted = kAnisotropy;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view r = renderer ? renderer : "";
    if (softwareRenderer(r)) wanted = 1;
    if (const char* asked = std::getenv("PARKOUR_ANISOTROPY")) {
        char* end = nullptr;
        const float v = std::strtof(asked, &end);
        // Text without a leading number leaves the default alone, and so do "inf" and "nan", which
        // strtof accepts. "8x" reads as 8, and 40 is held to 16.
        if (end != asked && std::isfinite(v)) wanted = std::clamp(v, 1.0f, 16.0f);
    }
    // A wish of 4 on a driver whose limit is 2 gives 2. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow.
    return std::clamp(wanted, 1.0f, std::max(most, 1.0f));
}

// Between two mipmaps a GPU blends (trilinear); a software GL takes the
// nearer one: a second bilinear fetch a pixel costs it about a millisecond
// of the heaviest level's frame, and at its render scale the step between
// two levels is hard to see.
int driverMinFilter() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return softwareRenderer(renderer ? renderer : "") ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
}

// Creates a repeating RGBA texture and leaves it bound on the active unit; the caller owns the id.
// Smooth ones get mipmaps and the given filters, the others plain nearest sampling.
unsigned makeTexture2D(const unsigned char* rgba, int w, int h, bool smooth, float anisotropy = 1,
                       int minFilter = GL_LINEAR_MIPMAP_LINEAR) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The rows come tightly packed, with no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (smooth) {
        // The minifying filter reads smaller levels; without them the texture would be incomplete
        // and sample as black.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Skipped at 1, which is also the value when the driver lacks the extension and would
        // reject the parameter.
        if (anisotropy > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    } else {
        // GL's default minifying filter expects mipmaps, and these textures have one level, so it
        // has to be replaced.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return id;
}

// Models leave the GPU after this many frames unseen (a level unloaded).
constexpr int kKeepUnusedFrames = 600;
// The largest texture side decoded: bigger ones are refused, not decoded whole.
constexpr int kMaxTextureSide = 4096;

// The base colour texture of a primitive that could read it per vertex:
// one material, textured, nothing else that varies over a pixel (no glow of
// its own, no glow or normal map). -1 otherwise.
int paletteTexture(const engine::Model& model, const engine::ModelPrimitive& prim) {
    // upload asks this twice, once to decide which decoded images to keep and once to build the
    // colours, so both steps agree on the same primitives.
    if (prim.materials.size() != 1) return -1;
    const int material = prim.materials.front();
    if (material < 0 || static_cast<std::size_t>(material) >= model.materials.size()) return -1;
    const engine::ModelMaterial& m = model.materials[static_cast<std::size_t>(material)];
    if (m.emissiveTexture >= 0 || m.normalTexture >= 0 || m.emissive != glm::vec3(0.0f)) return -1;
    // Still -1 when the material has no base colour texture; callers check the range before using
    // it.
    return m.baseColorTexture;
}

}  // namespace

// The initialisers already query the driver, so the context must be current before construction.
// The buffers are made once and refilled each frame.
ModelPass::ModelPass() : anisotropy_(driverAnisotropy()), minFilter_(driverMinFilter()) {
    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &paletteBuffer_);
    glGenTextures(1, &paletteTexture_);
    glBindBuffer(GL_TEXTURE_BUFFER, paletteBuffer_);
    // Room for one matrix gives the buffer texture something to read before the first palette
    // arrives. The texture refers to the buffer itself, so prepare can refill it without attaching
    // it again.
    glBufferData(GL_TEXTURE_BUFFER, sizeof(glm::mat4), nullptr, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_BUFFER, paletteTexture_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, paletteBuffer_);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    const unsigned char white[4] = {255, 255, 255, 255};
    // Stands in where a material has no base colour or emissive texture: multiplying by white
    // changes nothing, so the shader needs no branch.
    white_ = makeTexture2D(white, 1, 1, false);
    // Magenta and black squares, as the UI's missing sprite: seen at once for what it is.
    unsigned char checker[8 * 8 * 4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = checker + (y * 8 + x) * 4;
            // Squares are two texels wide: on the top row x = 0 and 1 are magenta, 2 and 3 dark,
            // and the pattern flips every two rows.
            const bool on = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = on ? 255 : 20, p[1] = on ? 0 : 20, p[2] = on ? 255 : 20, p[3] = 255;
        }
    checker_ = makeTexture2D(checker, 8, 8, false);
    // The shader maps 128 to 128 / 255 * 2 - 1, about 0.004, and 255 to 1, so the normal stays
    // almost exactly the surface's own.
    const unsigned char up[4] = {128, 128, 255, 255};  // a normal map's "straight out"
    flatNormal_ = makeTexture2D(up, 1, 1, false);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Frees the GL objects while the context must still be current, so the pass has to go before the
// surface that owns the context.
ModelPass::~ModelPass() {
    for (auto& [key, gpu] : models_) {
        for (auto& mesh : gpu.meshes)
            for (GpuPrimitive& p : mesh) {
                glDeleteBuffers(1, &p.vbo);
                glDeleteBuffers(1, &p.ebo);
                if (p.texelVbo) glDeleteBuffers(1, &p.texelVbo);
                glDeleteVertexArrays(1, &p.vao);
            }
        // Failed textures all share the one checkerboard, which is deleted once further down and
        // not with each model.
        for (unsigned t : gpu.textures)
            if (t && t != checker_) glDeleteTextures(1, &t);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &paletteBuffer_);
    glDeleteTextures(1, &paletteTexture_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &checker_);
    glDeleteTextures(1, &flatNormal_);
    for (const auto& [key, p] : programs_) glDeleteProgram(p);
}

// Returns the model's GPU copy, building it on first sight. Textures, meshes and primitives are
// stored in the model's own order, because materials and batches refer to them by index.
ModelPass::GpuModel& ModelPass::upload(const engine::ModelRef& model, const Warn& warn) {
    auto [it, made] = models_.try_emplace(model.get());
    GpuModel& gpu = it->second;
    // prepare has just raised every count by one; the reset marks this model as used in the
    // current frame.
    gpu.unusedFrames = 0;
    if (!made) return gpu;
    gpu.model = model;
    // The images first: a palette-painted primitive reads its colours from
    // them (kept decoded only while uploading, and only those such a primitive names).
    std::vector<PixelImage> images(model->textures.size());
    // One flag a texture, set when some primitive may read its colours per vertex. The other
    // images are freed as soon as GL has them.
    std::vector<bool> keep(model->textures.size(), false);
    for (const engine::ModelMesh& mesh : model->meshes)
        for (const engine::ModelPrimitive& prim : mesh.primitives)
            if (const int t = paletteTexture(*model, prim); t >= 0 && static_cast<std::size_t>(t) < keep.size())
                keep[static_cast<std::size_t>(t)] = true;
    for (std::size_t k = 0; k < model->textures.size(); ++k) {
        const engine::ModelTexture& t = model->textures[k];
        // The checkerboard stays in place when the texture is missing, too large or does not
        // decode. An id is pushed in each case, so later textures keep their index.
        unsigned id = checker_;
        if (!t.missing) {
            int w = 0, h = 0, n = 0;
            const int size = static_cast<int>(t.encoded.size());
            unsigned char* pixels = nullptr;
            // The header is read first, so the side limit applies before memory for the pixels is
            // taken. The last argument asks for four channels whatever the file holds, matching
            // the RGBA upload.
            if (stbi_info_from_memory(t.encoded.data(), size, &w, &h, &n) && w <= kMaxTextureSide && h <= kMaxTextureSide)
                pixels = stbi_load_from_memory(t.encoded.data(), size, &w, &h, &n, 4);
            if (pixels) {
                id = makeTexture2D(pixels, w, h, true, anisotropy_, minFilter_);
                // Copied before the decoder's buffer is freed, for the vertex colours built
                // further down.
                if (keep[k]) {
                    PixelImage& image = images[k];
                    image.width = w, image.height = h;
                    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
                }
                stbi_image_free(pixels);
            } else if (warn) {
                warn(model->source + ": texture \"" + t.name + "\" does not decode (drawn as a checkerboard)");
            }
        }
        gpu.textures.push_back(id);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Each primitive gets its own vertex array, which records its attribute layout and index
    // buffer, so a draw needs to bind little more than that.
    for (const engine::ModelMesh& mesh : model->meshes) {
        auto& prims = gpu.meshes.emplace_back();
        for (const engine::ModelPrimitive& prim : mesh.primitives) {
            GpuPrimitive& g = prims.emplace_back();
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(prim.vertices.size() * sizeof(engine::ModelVertex)),
                         prim.vertices.data(), GL_STATIC_DRAW);
            using V = engine::ModelVertex;
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), attribOffset(offsetof(V, position)));
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), attribOffset(offsetof(V, normal)));
            glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(V), attribOffset(offsetof(V, uv)));
            // Joint numbers index the palette, so they are passed as integers; the weights after
            // them are floats.
            glVertexAttribIPointer(8, 4, GL_UNSIGNED_SHORT, sizeof(V), attribOffset(offsetof(V, joints)));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(V), attribOffset(offsetof(V, weights)));
            glVertexAttribIPointer(12, 1, GL_UNSIGNED_SHORT, sizeof(V), attribOffset(offsetof(V, material)));
            glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, sizeof(V), attribOffset(offsetof(V, tangent)));
            // Enabled whether or not a variant reads them, so one vertex array serves the lit,
            // depth, skinned and rigid programs.
            for (int a : {0, 1, 7, 8, 9, 12, 13}) glEnableVertexAttribArray(a);
            // This binding is stored in the vertex array, so drawing needs no separate bind of the
            // index buffer.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            // The details one after the other in one buffer: full, then each coarser one.
            std::array<const std::vector<std::uint32_t>*, 1 + engine::kCoarserDetails> lists{&prim.indices};
            std::size_t total = prim.indices.size();
            for (std::size_t d = 0; d < prim.coarser.size(); ++d) {
                lists[d + 1] = &prim.coarser[d];
                total += prim.coarser[d].size();
            }
            // Storage for all details is reserved at once, and the loop below fills it piece by
            // piece.
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(std::uint32_t)), nullptr, GL_STATIC_DRAW);
            int at = 0;
            // With 900 full indices, 300 middle ones and no others, first becomes 0, 900, 1200,
            // 1200 and count 900, 300, 0, 0. A zero count tells the draw to fall back to the full
            // detail.
            for (std::size_t d = 0; d < lists.size(); ++d) {
                g.first[d] = at;
                g.count[d] = static_cast<int>(lists[d]->size());
                if (g.count[d] > 0)
                    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(std::uint32_t)),
                                    static_cast<GLsizeiptr>(lists[d]->size() * sizeof(std::uint32_t)), lists[d]->data());
                at += g.count[d];
            }
            if (const int t = paletteTexture(*model, prim); t >= 0 && static_cast<std::size_t>(t) < images.size()) {
                // Without a result texelVbo stays unset, and the draw loop then picks the variant
                // that samples the texture.
                if (auto texels = vertexTexels(prim, images[static_cast<std::size_t>(t)])) {
                    glGenBuffers(1, &g.texelVbo);
                    glBindBuffer(GL_ARRAY_BUFFER, g.texelVbo);
                    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(texels->size() * sizeof(std::uint32_t)),
                                 texels->data(), GL_STATIC_DRAW);
                    // Four bytes a vertex, normalised so that 255 reaches the shader as 1.0.
                    glVertexAttribPointer(14, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(std::uint32_t), nullptr);
                    glEnableVertexAttribArray(14);
                }
            }
            // The attributes from here on read the shared instance buffer, so it must be bound
            // before their pointers are set.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            for (int a = 2; a <= 6; ++a) {
                glEnableVertexAttribArray(a);
                // A divisor of 1 moves on once an instance, not once a vertex.
                glVertexAttribDivisor(a, 1);
            }
            for (int a : {10, 11}) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            pointModelInstances(0);
        }
    }
    // Unbound so that a later index buffer binding cannot change the last primitive's vertex
    // array.
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return gpu;
}

// Run once a frame, after the list is finished and before any draw. It resets the draw count,
// brings the GPU models up to date and replaces the instance and palette data.
void ModelPass::prepare(const ModelDrawList& list, const Warn& warn) {
    drawCalls_ = 0;
    // Ageing comes first, then upload resets the models in the list, then the sweep runs. In
    // another order a model in use could be swept, or never age.
    for (auto& [key, gpu] : models_) ++gpu.unusedFrames;
    for (const engine::ModelRef& m : list.models) upload(m, warn);
    for (auto it = models_.begin(); it != models_.end();) {
        // A model last listed in frame N stands at 600 in frame N + 600 and is kept; in the next
        // frame it reaches 601 and goes. Listed again later, it is uploaded afresh.
        if (it->second.unusedFrames <= kKeepUnusedFrames) {
            ++it;
            continue;
        }
        for (auto& mesh : it->second.meshes)
            for (GpuPrimitive& p : mesh) {
                glDeleteBuffers(1, &p.vbo);
                glDeleteBuffers(1, &p.ebo);
                if (p.texelVbo) glDeleteBuffers(1, &p.texelVbo);
                glDeleteVertexArrays(1, &p.vao);
            }
        for (unsigned t : it->second.textures)
            if (t && t != checker_) glDeleteTextures(1, &t);
        // erase returns the next entry, as the old iterator is no longer valid.
        it = models_.erase(it);
    }
    // The whole buffer is replaced each frame, so the batches' instance indices hold only for the
    // list passed here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(ModelInstance)),
                 list.instances.data(), GL_STREAM_DRAW);
    // Every skinned instance's palette in one upload a frame.
    if (!list.palettes.empty()) {
        glBindBuffer(GL_TEXTURE_BUFFER, paletteBuffer_);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(list.palettes.size() * sizeof(glm::mat4)),
                     list.palettes.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
    }
}

// Finds or builds the shader for a combination of features. Flags that would make no difference
// are cleared first, so equal shaders share one entry.
unsigned ModelPass::program(bool skinned, bool oneJoint, bool lit, bool emissiveMap, bool normalMap, bool texels) {
    // Compiled on first use: a frame uses few of the variants.
    oneJoint = skinned && oneJoint;
    normalMap = lit && normalMap;
    // The vertex colour variant passes on neither uv nor glow, so it is ruled out for materials
    // whose maps need them.
    texels = lit && texels && !emissiveMap && !normalMap;
    // A lit, skinned, one-joint batch with shadow mode 2 gives 1 + 2 + 8 + 32 = 43. Depth programs
    // leave the shadow mode out, so changing it does not build them again. A new flag needs a bit
    // of its own, clear of those the shadow mode takes from bit 4 up.
    const int key = (lit ? 1 : 0) | (skinned ? 2 : 0) | (lit && emissiveMap ? 4 : 0) | (oneJoint ? 8 : 0) |
                    (lit ? shadowMode_ << 4 : 0) | (normalMap ? 128 : 0) | (texels ? 256 : 0);
    if (auto it = programs_.find(key); it != programs_.end()) return it->second;
    const std::string defines = std::string("#version 330 core\n") + (skinned ? "#define SKINNED 1\n" : "") +
                                (oneJoint ? "#define ONE_JOINT 1\n" : "") + (normalMap ? "#define NORMAL_MAP 1\n" : "") +
                                (texels ? "#define VERTEX_TEXEL 1\n" : "");
    unsigned p = 0;
    if (lit) {
        // The version line has to come first, then the defines that the later text tests. The fog
        // part goes before the main source, which calls fogAt.
        const std::string vertex = defines + "#define LIT 1\n" + fogVertexSource() + kModelVertex;
        // With vertex colours the fragment shader is built untextured, because the vertex shader
        // then writes no vUv or vEmissive for it to read.
        p = linkProgram(skinned ? "Skinned model" : "Model", vertex.c_str(),
                        litFragmentSource(shadowMode_, !texels, emissiveMap, normalMap).c_str());
    } else {
        const std::string vertex = defines + kModelVertex;
        p = linkProgram("Model shadow", vertex.c_str(), kModelDepthFragment);
    }
    programs_[key] = p;
    return p;
}

// Sends the primitive's material table to the program in use, binds its textures and sets face
// culling. The shader picks a table slot by each vertex's material number.
void ModelPass::bindMaterial(unsigned prog, const engine::Model& model, const GpuModel& gpu,
                             const engine::ModelPrimitive& prim) {
    std::array<glm::vec4, engine::kMaxPrimitiveMaterials> colors;
    std::array<glm::vec3, engine::kMaxPrimitiveMaterials> glows;
    std::array<int, engine::kMaxPrimitiveMaterials> ids;
    // A slot whose material index is out of range keeps these neutral values. Its id of -1 matches
    // no recolour target, as those are 0 or more by the time the shader compares them.
    colors.fill(glm::vec4(1.0f));
    glows.fill(glm::vec3(0.0f));
    ids.fill(-1);
    unsigned texture = white_, glow = white_, bumps = flatNormal_;
    float bumpScale = 1;
    bool doubleSided = false;
    for (std::size_t k = 0; k < prim.materials.size() && k < colors.size(); ++k) {
        const int material = prim.materials[k];
        if (material < 0 || static_cast<std::size_t>(material) >= model.materials.size()) continue;
        const engine::ModelMaterial& m = model.materials[static_cast<std::size_t>(material)];
        colors[k] = {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a};
        glows[k] = m.emissive;
        ids[k] = material;
        // Every slot gets its colours, but only the first decides the textures and the sidedness,
        // since a draw can bind just one set.
        if (k > 0) continue;  // a textured primitive has one material; merged ones share sidedness
        doubleSided = m.doubleSided;
        if (m.baseColorTexture >= 0 && static_cast<std::size_t>(m.baseColorTexture) < gpu.textures.size())
            texture = gpu.textures[static_cast<std::size_t>(m.baseColorTexture)];
        if (m.emissiveTexture >= 0 && static_cast<std::size_t>(m.emissiveTexture) < gpu.textures.size())
            glow = gpu.textures[static_cast<std::size_t>(m.emissiveTexture)];
        if (m.normalTexture >= 0 && static_cast<std::size_t>(m.normalTexture) < gpu.textures.size()) {
            bumps = gpu.textures[static_cast<std::size_t>(m.normalTexture)];
            bumpScale = m.normalScale;
            // A normal map that is not there shows as the checkerboard over the surface, lit flat.
            if (bumps == checker_) texture = checker_, bumps = flatNormal_;
        }
    }
    const int n = static_cast<int>(std::min(prim.materials.size(), colors.size()));
    glUniform4fv(uniformOf(prog, "materialColor"), n, glm::value_ptr(colors[0]));
    glUniform3fv(uniformOf(prog, "materialEmissive"), n, glm::value_ptr(glows[0]));
    glUniform1iv(uniformOf(prog, "materialId"), n, ids.data());
    glUniform1f(uniformOf(prog, "normalScale"), bumpScale);
    // The units match the sampler numbers in setLitUniforms. Unit 0 comes last, so it is left
    // active for code that binds a texture without choosing a unit.
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, bumps);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, glow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Set both ways for each batch, since the one before may have left culling off.
    if (doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
}

namespace {
// Uniforms belong to a program, so this runs each time the draw loop switches to another one,
// which must already be in use. The pass binds units 0, 2, 3 and 4 itself and expects the shadow
// map on unit 1 already.
void setLitUniforms(unsigned prog, const LitUniforms& u) {
    glUniformMatrix4fv(uniformOf(prog, "viewProjection"), 1, GL_FALSE, glm::value_ptr(u.viewProjection));
    glUniformMatrix4fv(uniformOf(prog, "lightViewProjection"), 1, GL_FALSE, glm::value_ptr(u.lightViewProjection));
    glUniform3fv(uniformOf(prog, "toLight"), 1, glm::value_ptr(u.toLight));
    glUniform3fv(uniformOf(prog, "lightColor"), 1, glm::value_ptr(u.lightColor));
    glUniform1f(uniformOf(prog, "ambient"), u.ambient);
    glUniform2fv(uniformOf(prog, "shadowBias"), 1, glm::value_ptr(u.shadowBias));
    glUniform1i(uniformOf(prog, "shadowMap"), 1);
    glUniform1i(uniformOf(prog, "baseColorMap"), 0);
    glUniform1i(uniformOf(prog, "palettes"), 2);
    glUniform1i(uniformOf(prog, "emissiveMap"), 3);
    glUniform1i(uniformOf(prog, "normalMap"), 4);
    setFogUniforms(prog, u.fog);
}
// The depth programs need one matrix and, for skinned models, the palette sampler.
void setDepthUniforms(unsigned prog, const glm::mat4& lightViewProjection) {
    glUniformMatrix4fv(uniformOf(prog, "lightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform1i(uniformOf(prog, "palettes"), 2);
}
}  // namespace

// The loop behind every pass. lit chooses between the lit and depth programs, shadows tells the
// shadow map from the depth pre-pass, and part limits it to skinned or rigid batches.
void ModelPass::drawBatches(const std::vector<ModelBatch>& batches, bool lit, bool shadows, Part part) {
    unsigned current = 0;
    for (const ModelBatch& b : batches) {
        if ((part == Part::Skinned && !b.skinned) || (part == Part::Rigid && b.skinned)) continue;
        auto it = models_.find(b.model);
        // A model that prepare did not upload is skipped, as are mesh and primitive numbers
        // outside its GPU copy.
        if (it == models_.end()) continue;
        const GpuModel& gpu = it->second;
        if (static_cast<std::size_t>(b.mesh) >= gpu.meshes.size() ||
            static_cast<std::size_t>(b.primitive) >= gpu.meshes[static_cast<std::size_t>(b.mesh)].size())
            continue;
        const GpuPrimitive& g = gpu.meshes[static_cast<std::size_t>(b.mesh)][static_cast<std::size_t>(b.primitive)];
        const unsigned prog = program(b.skinned, b.oneJoint, lit, b.emissiveMap, b.normalMap, g.texelVbo != 0);
        // lighting_ does not change during the loop, so the shared uniforms are sent only on a
        // switch. Neighbouring batches with the same variant skip the work; current starts at 0 so
        // the first batch sends them.
        if (prog != current) {
            glUseProgram(prog);
            current = prog;
            if (lit) setLitUniforms(prog, lighting_);
            else setDepthUniforms(prog, lighting_.lightViewProjection);
        }
        if (lit) {
            const auto& prim = b.model->meshes[static_cast<std::size_t>(b.mesh)].primitives[static_cast<std::size_t>(b.primitive)];
            bindMaterial(prog, *b.model, gpu, prim);
        } else if (!shadows) {
            // The pre-pass turns culling on itself, while the shadow pass keeps whatever culling
            // its caller chose.
            glEnable(GL_CULL_FACE);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The vertex array still points at the instances of its last draw, perhaps from another
        // pass, so it is moved to this batch's first one each time.
        pointModelInstances(b.first);
        std::size_t d = static_cast<std::size_t>(b.detail);
        // An empty or out-of-range detail draws the full index list instead.
        if (d >= g.count.size() || g.count[d] == 0) d = 0;
        // The offset is in bytes: a detail that starts at index 900 begins at byte 3600.
        glDrawElementsInstanced(GL_TRIANGLES, g.count[d], GL_UNSIGNED_INT,
                                attribOffset(static_cast<std::size_t>(g.first[d]) * sizeof(std::uint32_t)), b.count);
        // Counts the draws of all passes since prepare set it to zero.
        ++drawCalls_;
    }
}


// Draws the casters' depth from the light into the framebuffer the caller has bound.
void ModelPass::drawShadows(const ModelDrawList& list, const glm::mat4& lightViewProjection) {
    if (list.casters.empty()) return;
    // Only the matrix is replaced; the lit passes overwrite the whole struct before they read the
    // rest.
    lighting_.lightViewProjection = lightViewProjection;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_BUFFER, paletteTexture_);
    glActiveTexture(GL_TEXTURE0);
    drawBatches(list.casters, false, true);
}

// Lays down the depth of the rigid opaque models from the camera, so hidden pixels can be rejected
// before the lit shader runs. Skinned models are left to the lit pass.
void ModelPass::drawDepth(const ModelDrawList& list, const glm::mat4& viewProjection) {
    if (list.opaque.empty()) return;
    // The depth variant places vertices with lightViewProjection, so the camera's matrix goes in
    // under that name. drawOpaque puts the light's own back when it stores its uniforms.
    lighting_.lightViewProjection = viewProjection;  // the depth-only programs' one matrix
    drawBatches(list.opaque, false, false, Part::Rigid);
}

// Draws the lit opaque batches, all of them or just the skinned or rigid part. The shadow mode is
// stored before the loop because it is part of the program key.
void ModelPass::drawOpaque(const ModelDrawList& list, const LitUniforms& u, Part part) {
    // A list with only see-through models still goes on, because the palette texture bound to unit
    // 2 here is also what drawTransparent relies on.
    if (list.opaque.empty() && list.transparent.empty()) return;
    shadowMode_ = u.shadowMode;
    lighting_ = u;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_BUFFER, paletteTexture_);
    glActiveTexture(GL_TEXTURE0);
    drawBatches(list.opaque, true, false, part);
    // A double-sided material in the last batch would otherwise leave culling off for whatever is
    // drawn next.
    glEnable(GL_CULL_FACE);
}

// Call it after drawOpaque, so the opaque models are already behind the blended ones and the
// palettes are bound. Batches are drawn in list order, far to near; blending and depth writes stay
// as the caller set them.
void ModelPass::drawTransparent(const ModelDrawList& list, const LitUniforms& u) {
    if (list.transparent.empty()) return;
    shadowMode_ = u.shadowMode;
    lighting_ = u;
    drawBatches(list.transparent, true, false);
    glEnable(GL_CULL_FACE);
}

}  // namespace render
