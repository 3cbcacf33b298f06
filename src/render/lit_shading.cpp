#include "render/lit_shading.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "render/gl.hpp"

namespace render {

namespace {

// Compiled once per shadow mode (SHADOW_MODE 0 none, 1 hard, 2 soft): a
// software rasteriser runs both sides of a branch, so a mode the frame does
// not use must not be in its shader at all.
// Distance fog, shared by the lit meshes and the effects. The vertex shader
// writes vFog, the fog before its cap: linear in the depth along the view,
// so the rasteriser interpolates it exactly; the fragment clamps it to
// 0..fogParams.z. With no fog fogParams.z is 0 and the mix changes nothing.
// One varying and a clamp a pixel: a radial distance would cost a software
// rasteriser three varyings and a square root on every pixel.
const char* kFogVertex = R"(
uniform vec3 eye;
uniform vec3 fogForward;
uniform vec3 fogParams;  // start (m), 1 / (end - start), most
out float vFog;
float fogAt(vec3 world) { return (dot(world - eye, fogForward) - fogParams.x) * fogParams.y; }
)";

const char* kFog = R"(
in float vFog;
uniform vec3 fogColor;
uniform vec3 fogParams;
float fogAmount() { return clamp(vFog, 0.0, fogParams.z); }
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
#ifdef TEXTURED
in vec2 vUv;
in vec3 vEmissive;
uniform sampler2D baseColorMap;
#ifdef EMISSIVE_MAP
uniform sampler2D emissiveMap;
#endif
#ifdef NORMAL_MAP
in vec4 vTangent;
uniform sampler2D normalMap;
uniform float normalScale;
#endif
#endif
uniform vec3 toLight;
uniform vec3 lightColor;
uniform float ambient;
uniform sampler2DShadow shadowMap;
uniform vec2 shadowBias;  // in the map's depth: facing away from the light, facing it
out vec4 outColor;
float lightReaching(float facing) {
#if SHADOW_MODE == 0
    return 1.0;
#else
    // The light's projection is orthographic (w is 1). Outside its box the
    // map's border (depth 1) lights the pixel, and so does a pixel beyond its
    // far side (the compared depth held at 1): no test of its own a pixel.
    vec3 p = vLight.xyz * 0.5 + 0.5;
    float depth = min(p.z - mix(shadowBias.x, shadowBias.y, facing), 1.0);
#if SHADOW_MODE == 1
    return texture(shadowMap, vec3(p.xy, depth));
#else
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float seen = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) seen += texture(shadowMap, vec3(p.xy + vec2(x, y) * texel, depth));
    return seen / 9.0;
#endif
#endif
}
void main() {
    vec4 albedo = vColor;
#ifdef TEXTURED
    albedo *= texture(baseColorMap, vUv);  // vColor holds the material's base colour factor
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef NORMAL_MAP
    // The map's normal in the surface's tangent frame (x along +u, y "up" the picture).
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(normalMap, vUv).xyz * 2.0 - 1.0;
    n = normalize(t * (m.x * normalScale) + b * (m.y * normalScale) + n * m.z);
#endif
    float facing = max(dot(n, toLight), 0.0);
    outColor = vec4(albedo.rgb * (ambient + (1.0 - ambient) * lightColor * facing * lightReaching(facing)), albedo.a);
#ifdef EMISSIVE_MAP
    outColor.rgb += vEmissive * texture(emissiveMap, vUv).rgb;
#elif defined(TEXTURED)
    outColor.rgb += vEmissive;
#endif
    outColor.rgb = mix(outColor.rgb, fogColor, fogAmount());
}
)";

}  // namespace

std::string litFragmentSource(int shadowMode, bool textured, bool emissiveMap, bool normalMap) {
    return "#version 330 core\n#define SHADOW_MODE " + std::to_string(shadowMode) + "\n" +
           (textured ? "#define TEXTURED 1\n" : "") + (textured && emissiveMap ? "#define EMISSIVE_MAP 1\n" : "") +
           (textured && normalMap ? "#define NORMAL_MAP 1\n" : "") +
           kFog + kLitFragment;
}

const char* fogSource() { return kFog; }
const char* fogVertexSource() { return kFogVertex; }

void setFogUniforms(unsigned program, const FogUniforms& fog) {
    glUniform3fv(glGetUniformLocation(program, "eye"), 1, glm::value_ptr(fog.eye));
    glUniform3fv(glGetUniformLocation(program, "fogForward"), 1, glm::value_ptr(fog.forward));
    glUniform3fv(glGetUniformLocation(program, "fogColor"), 1, glm::value_ptr(fog.color));
    glUniform3f(glGetUniformLocation(program, "fogParams"), fog.start, fog.invRange, fog.max);
}

}  // namespace render
