#include "render/sky_pass.hpp"

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "render/gl.hpp"
#include "render/gl_program.hpp"

namespace render {

namespace {

// A triangle over the whole screen from gl_VertexID (no buffers), at depth 1;
// vRay is the view direction through the pixel, unnormalised (linear in
// screen space, so interpolated exactly).
const char* kSkyVertex = R"(#version 330 core
uniform vec3 forward;
uniform vec3 across;  // the camera's right × tan(half the field of view across)
uniform vec3 upward;  // its up × tan(half the field of view up)
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vRay = forward + across * p.x + upward * p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 skyTop;
uniform vec3 skyHorizon;
uniform vec3 skyBottom;
uniform float skyCurve;
uniform vec3 toLight;
uniform vec4 sunGlow;
uniform float sunSharpness;
uniform float stars;
out vec4 outColor;
void main() {
    vec3 d = normalize(vRay);
    float h = d.y;
    vec3 c = h >= 0.0 ? mix(skyHorizon, skyTop, pow(h, skyCurve)) : mix(skyHorizon, skyBottom, min(-h * 4.0, 1.0));
    float toSun = max(dot(d, toLight), 0.0);
    c += sunGlow.rgb * (sunGlow.a * pow(toSun, sunSharpness));
#ifdef STARS
    // A star in some cells of a grid over the directions, brighter higher up.
    vec3 cell = floor(d * 180.0);
    float k = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    float lit = step(1.0 - 0.012 * stars, k) * smoothstep(0.05, 0.35, h);
    c = mix(c, vec3(0.9, 0.92, 1.0), lit * (0.5 + 0.5 * fract(k * 17.0)));
#endif
    outColor = vec4(c, 1.0);
}
)";

int uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

SkyPass::SkyPass() { glGenVertexArrays(1, &vao_); }

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &vao_);
    for (unsigned p : programs_)
        if (p) glDeleteProgram(p);
}

unsigned SkyPass::program(bool stars) {
    unsigned& p = programs_[stars ? 1 : 0];
    if (!p) {
        const std::string fragment = std::string("#version 330 core\n") + (stars ? "#define STARS 1\n" : "") + kSkyFragment;
        p = linkProgram(stars ? "Sky with stars" : "Sky", kSkyVertex, fragment.c_str());
    }
    return p;
}

int SkyPass::draw(const DrawList& list) {
    const SkyLook& sky = list.sky;
    if (!list.hasCamera || !sky.sky) return 0;
    const unsigned p = program(sky.stars > 0);
    if (!p) return 0;
    glUseProgram(p);
    const glm::vec3 across = list.right * list.tanHalfWidth, upward = list.up * list.tanHalfHeight;
    glUniform3fv(uniform(p, "forward"), 1, glm::value_ptr(list.forward));
    glUniform3fv(uniform(p, "across"), 1, glm::value_ptr(across));
    glUniform3fv(uniform(p, "upward"), 1, glm::value_ptr(upward));
    glUniform3fv(uniform(p, "skyTop"), 1, glm::value_ptr(sky.top));
    glUniform3fv(uniform(p, "skyHorizon"), 1, glm::value_ptr(sky.horizon));
    glUniform3fv(uniform(p, "skyBottom"), 1, glm::value_ptr(sky.bottom));
    glUniform1f(uniform(p, "skyCurve"), sky.curve);
    glUniform3fv(uniform(p, "toLight"), 1, glm::value_ptr(list.toLight));
    glUniform4fv(uniform(p, "sunGlow"), 1, glm::value_ptr(sky.sunGlow));
    glUniform1f(uniform(p, "sunSharpness"), sky.sunSharpness);
    glUniform1f(uniform(p, "stars"), sky.stars);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    return 1;
}

}  // namespace render
