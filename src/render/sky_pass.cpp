#include "render/sky_pass.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/hash_mix.hpp"
#include "render/gl.hpp"
#include "render/gl_program.hpp"

namespace render {

namespace {

// Each vertex a direction (xyz) and, for stars, a brightness (w; 0 on the dome).
// The dome sits at the far plane whatever the camera's clip planes: z = w.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec4 direction;
uniform mat4 turn;  // projection × the view's rotation: the dome moves with the camera
uniform vec3 skyTop;
uniform vec3 skyHorizon;
uniform vec3 skyBottom;
uniform float skyCurve;
uniform vec3 toLight;
uniform vec4 sunGlow;
uniform float sunSharpness;
uniform float stars;
out vec3 vColor;
void main() {
    vec3 d = direction.xyz;
    float h = d.y;
    vec3 c = h >= 0.0 ? mix(skyHorizon, skyTop, pow(h, skyCurve)) : mix(skyHorizon, skyBottom, min(-h * 4.0, 1.0));
    c += sunGlow.rgb * (sunGlow.a * pow(max(dot(d, toLight), 0.0), sunSharpness));
    // A star: pale, brighter higher up, faint near the horizon's haze.
    vColor = direction.w > 0.0 ? mix(c, vec3(0.9, 0.92, 1.0), direction.w * stars * smoothstep(0.05, 0.35, h)) : c;
    gl_Position = turn * vec4(d, 1.0);
    gl_Position.z = gl_Position.w;
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

// Elevations of the dome's rows (degrees), close together round the horizon.
// It stops 20° down: below -14.5° the gradient has reached the bottom colour,
// which the frame is cleared to, so the pixels looking further down (most of
// a view down onto the course) are left to the clear.
constexpr std::array<float, 20> kDomeRows = {-20, -11, -6, -3, -1.5f, 0, 1.5f, 3, 5, 7.5f,
                                             10, 14, 19, 25, 32, 41, 52, 64, 77, 90};
constexpr int kDomeSlices = 48;
constexpr int kStarCount = 700;

int skyUniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

SkyPass::SkyPass() {
    program_ = linkProgram("Sky", kSkyVertex, kSkyFragment);
    std::vector<glm::vec4> dome;
    for (float row : kDomeRows) {
        const float e = glm::radians(row);
        for (int s = 0; s <= kDomeSlices; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / kDomeSlices;
            dome.emplace_back(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a), 0.0f);
        }
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t r = 0; r + 1 < kDomeRows.size(); ++r)
        for (std::uint32_t s = 0; s < kDomeSlices; ++s) {
            const std::uint32_t a = r * (kDomeSlices + 1) + s, b = a + kDomeSlices + 1;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    domeIndices_ = static_cast<int>(indices.size());
    // Stars spread evenly over the upper half, each with its own brightness; the same every run.
    std::vector<glm::vec4> stars;
    for (std::uint32_t k = 0; k < kStarCount; ++k) {
        const std::uint32_t h = engine::hashMix(k * 0x9e3779b9U + 0x51ed27U);
        const float up = engine::hashUnit(h), turn = engine::hashUnit(engine::hashMix(h)) * 6.2831853f,
                    across = std::sqrt(1 - up * up);
        stars.emplace_back(across * std::cos(turn), up, across * std::sin(turn),
                           0.35f + 0.65f * engine::hashUnit(engine::hashMix(h ^ 0xabcdefU)));
    }
    starCount_ = static_cast<int>(stars.size());

    auto upload = [](unsigned& vao, unsigned& vbo, const std::vector<glm::vec4>& v) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(glm::vec4)), v.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
        glEnableVertexAttribArray(0);
    };
    upload(domeVao_, domeVbo_, dome);
    glGenBuffers(1, &domeEbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    upload(starVao_, starVbo_, stars);
    glBindVertexArray(0);
}

SkyPass::~SkyPass() {
    glDeleteBuffers(1, &domeVbo_);
    glDeleteBuffers(1, &domeEbo_);
    glDeleteBuffers(1, &starVbo_);
    glDeleteVertexArrays(1, &domeVao_);
    glDeleteVertexArrays(1, &starVao_);
    glDeleteProgram(program_);
}

int SkyPass::draw(const DrawList& list) {
    const SkyLook& sky = list.sky;
    if (!list.hasCamera || !sky.sky) return 0;
    const unsigned p = program_;
    glUseProgram(p);
    const glm::mat4 turn = list.projection * glm::mat4(glm::mat3(list.view));
    glUniformMatrix4fv(skyUniform(p, "turn"), 1, GL_FALSE, glm::value_ptr(turn));
    glUniform3fv(skyUniform(p, "skyTop"), 1, glm::value_ptr(sky.top));
    glUniform3fv(skyUniform(p, "skyHorizon"), 1, glm::value_ptr(sky.horizon));
    glUniform3fv(skyUniform(p, "skyBottom"), 1, glm::value_ptr(sky.bottom));
    glUniform1f(skyUniform(p, "skyCurve"), sky.curve);
    glUniform3fv(skyUniform(p, "toLight"), 1, glm::value_ptr(list.toLight));
    glUniform4fv(skyUniform(p, "sunGlow"), 1, glm::value_ptr(sky.sunGlow));
    glUniform1f(skyUniform(p, "sunSharpness"), sky.sunSharpness);
    glUniform1f(skyUniform(p, "stars"), sky.stars);
    // Seen from inside, whichever way the view mirrors; kept at the far plane, never clipped by it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_CLAMP);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(domeVao_);
    glDrawElements(GL_TRIANGLES, domeIndices_, GL_UNSIGNED_INT, nullptr);
    int calls = 1;
    if (sky.stars > 0) {
        // Stars over the dome's colour where they are, two pixels across; a hazier night shows fewer.
        glPointSize(2);
        glBindVertexArray(starVao_);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(static_cast<float>(starCount_) * sky.stars));
        ++calls;
    }
    glDisable(GL_DEPTH_CLAMP);
    glDepthFunc(GL_LESS);
    return calls;
}

}  // namespace render
