#include "render/lit_shading.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "render/gl.hpp"

namespace render {

namespace {

// Compiled once per shadow mode (SHADOW_MODE 0 none, 1 hard, 2 soft): a
// software rasteriser runs both sides of a branch, so a mode the frame does
// not use must not be in its shader at all.
// Distance fog, shared by the lit meshes and the effects: vFromEye is the
// fragment's offset from the camera (affine, so interpolated exactly), the
// fog grows linearly from fogParams.x metres at fogParams.y a metre up to
// fogParams.z. With no fog fogParams.z is 0 and the mix changes nothing.
const char* kFog = R"(
in vec3 vFromEye;
uniform vec3 fogColor;
uniform vec3 fogParams;
float fogAmount() { return clamp((length(vFromEye) - fogParams.x) * fogParams.y, 0.0, fogParams.z); }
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
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float bias = mix(shadowBias.x, shadowBias.y, facing);
    float outside = p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0))) ? 1.0 : 0.0;
#if SHADOW_MODE == 1
    float seen = texture(shadowMap, vec3(p.xy, p.z - bias));
#else
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float seen = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) seen += texture(shadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
    seen /= 9.0;
#endif
    return max(seen, outside);
#endif
}
void main() {
    vec4 albedo = vColor;
#ifdef TEXTURED
    albedo *= texture(baseColorMap, vUv);  // vColor holds the material's base colour factor
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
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

std::string litFragmentSource(int shadowMode, bool textured, bool emissiveMap) {
    return "#version 330 core\n#define SHADOW_MODE " + std::to_string(shadowMode) + "\n" +
           (textured ? "#define TEXTURED 1\n" : "") + (textured && emissiveMap ? "#define EMISSIVE_MAP 1\n" : "") +
           kFog + kLitFragment;
}

const char* fogSource() { return kFog; }

void setFogUniforms(unsigned program, const FogUniforms& fog) {
    glUniform3fv(glGetUniformLocation(program, "eye"), 1, glm::value_ptr(fog.eye));
    glUniform3fv(glGetUniformLocation(program, "fogColor"), 1, glm::value_ptr(fog.color));
    glUniform3f(glGetUniformLocation(program, "fogParams"), fog.start, fog.invRange, fog.max);
}

}  // namespace render
