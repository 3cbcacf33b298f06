/*
 * Connects the render components to scene files. FieldCodec<MaterialRef> turns a JSON value into a
 * material and back, and registerRenderModelTypes gives the registry the names and limits that
 * files use for the enums and components. A material named by path goes through the asset cache of
 * the parse context, so fields naming the same file share one object, while an inline material is
 * parsed afresh for each field. Every registered field name is tied straight to a data member,
 * with no setter in between.
 */
#include "engine/render_model/register_render_model.hpp"

#include "engine/core/json_text.hpp"
#include "engine/render_model/atmosphere.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/follow_camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/render_model/bone_attachment.hpp"
#include "engine/render_model/material_codec.hpp"
#include "engine/render_model/model_asset.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

// Takes null for no material, an object for an inline one and a string for a file. The cache is
// filled only after a file has parsed, so a failed path is tried again by the next field that
// names it.
Status FieldCodec<MaterialRef>::parse(const nlohmann::json& j, MaterialRef& out, ParseContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return Status::success();
    }
    if (j.is_object()) {
        // The second argument takes the place of the display name a file would have. No path is
        // recorded and nothing is cached on this branch.
        auto r = parseMaterial(j, "inline material");
        if (!r) return r.error();
        out = r.value();
        return Status::success();
    }
    if (!j.is_string()) return Error{"expected a material file, an inline material or null, got " + describeJson(j)};
    std::string path = j.get<std::string>();
    // The assignment is also the test: a hit leaves the cached material in `out`, a miss leaves
    // `out` null until the file has been read and parsed.
    if ((out = ctx.assets.cachedAsset<Material>("material", path))) return Status::success();
    auto file = ctx.assets.resolve(path);
    if (!file) return file.error();
    std::string display = ctx.assets.displayName(path);
    auto doc = readJsonFile(file.value(), display);
    if (!doc) return doc.error();
    auto r = parseMaterial(doc.value(), display);
    if (!r) return r.error();
    // Keeps the path as authored, not the resolved one, because dump writes it back in place of
    // the contents.
    r.value()->source = path;
    out = r.value();
    ctx.assets.storeAsset("material", path, out);
    return Status::success();
}

// Writes the same three forms that parse reads: null, the path of a material that has a source, or
// else an inline object with the name and colours.
ojson FieldCodec<MaterialRef>::dump(const MaterialRef& v, const TypeRegistry&) {
    if (!v) return nullptr;
    if (!v->source.empty()) return v->source;
    ojson colors = ojson::object();
    // Alpha is written even when it is 1: red 1, green 0.5, blue 0, alpha 1 under "_Color" becomes
    // "_Color": [1.0, 0.5, 0.0, 1.0].
    for (const auto& [k, c] : v->colors()) colors[k] = {c.r, c.g, c.b, c.a};
    return ojson{{"name", v->name}, {"colors", colors}};
}

// The strings are what scene files contain, so changing one breaks files that use the old name,
// while a C++ member can be renamed freely. A range() bounds the field() just before it, so keep
// the two together when moving entries.
void registerRenderModelTypes(TypeRegistry& types) {
    // The enum codec looks names up in these tables: a new enumerator needs an entry here before a
    // file can name it.
    types.enumeration<LightShadows>("LightShadows",
                                    {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    types.enumeration<LightType>("LightType", {{"Directional", LightType::Directional},
                                               {"Point", LightType::Point},
                                               {"Spot", LightType::Spot}});
    types.enumeration<ParticleBlend>("ParticleBlend",
                                     {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}});
    types.enumeration<MeshKind>("MeshKind", {{"Cube", MeshKind::Cube},
                                             {"Sphere", MeshKind::Sphere},
                                             {"Capsule", MeshKind::Capsule},
                                             {"Cylinder", MeshKind::Cylinder},
                                             {"Plane", MeshKind::Plane}});
    // "material" is the shared material, not the copy Renderer::material() makes. Loading fills
    // `model` without calling setModel, which is why Renderer::awake also warns about the model.
    types.component<Renderer>("Renderer")
        .field("material", &Renderer::sharedMaterial)
        .field("castShadows", &Renderer::castShadows)
        .field("mesh", &Renderer::mesh)
        .field("model", &Renderer::model)
        .field("clip", &Renderer::clip)
        .field("recolor", &Renderer::recolor);
    types.component<BoneAttachment>("BoneAttachment").field("bone", &BoneAttachment::bone);
    // Play and Stop are registered as methods so that event calls authored in a scene can invoke
    // them by name. Of the bounded fields, startSpeed, gravity and spin accept negative values;
    // the others start at 0.
    types.component<ParticleEffect>("ParticleEffect")
        .field("duration", &ParticleEffect::duration)
        .range(0, 1000000.0)
        .field("loop", &ParticleEffect::loop)
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("rateOverTime", &ParticleEffect::rateOverTime)
        .range(0, 10000)
        .field("burst", &ParticleEffect::burst)
        .range(0, 10000)
        .field("startLifetime", &ParticleEffect::startLifetime)
        .range(0, 1000)
        .field("startSpeed", &ParticleEffect::startSpeed)
        .range(-1000, 1000)
        .field("startSize", &ParticleEffect::startSize)
        .range(0, 1000)
        .field("endScale", &ParticleEffect::endScale)
        .range(0, 100)
        .field("startColor", &ParticleEffect::startColor)
        .range(0, 1)
        .field("endColor", &ParticleEffect::endColor)
        .range(0, 1)
        .field("gravity", &ParticleEffect::gravity)
        .range(-1000, 1000)
        .field("spin", &ParticleEffect::spin)
        .range(-36000, 36000)
        .field("sprite", &ParticleEffect::sprite)
        .field("blend", &ParticleEffect::blend)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .range(0, 100000)
        .field("seed", &ParticleEffect::seed)
        .method("Play", &ParticleEffect::Play)
        .method("Stop", &ParticleEffect::Stop);
    types.component<LineRenderer>("LineRenderer")
        .field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .range(0, 1000000.0)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("color", &LineRenderer::color)
        .range(0, 1);
    // Colour channels stop at 1, while intensity may go up to 1000.
    types.component<Light>("Light")
        .field("lightType", &Light::type)  // "type" names the component in a file
        .field("color", &Light::color)
        .range(0, 1)
        .field("intensity", &Light::intensity)
        .range(0, 1000)
        .field("range", &Light::range)
        .range(0, 1000000.0)
        .field("shadows", &Light::shadows);
    // The field of view stays clear of 0 and 180 degrees, where a perspective projection breaks
    // down, and the near plane stays above 0 for the same reason.
    types.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .range(1, 179)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .range(0.0001, 1000000.0)
        .field("farClipPlane", &Camera::farClipPlane)
        .range(0.0001, 10000000.0)
        .field("backgroundColor", &Camera::backgroundColor)
        .range(0, 1)
        .field("reticle", &Camera::reticle);
    // skyCurve and sunSize are the two bounded fields here that cannot be 0.
    types.component<Atmosphere>("Atmosphere")
        .field("sky", &Atmosphere::sky)
        .field("skyTop", &Atmosphere::skyTop)
        .range(0, 1)
        .field("skyHorizon", &Atmosphere::skyHorizon)
        .range(0, 1)
        .field("skyBottom", &Atmosphere::skyBottom)
        .range(0, 1)
        .field("skyCurve", &Atmosphere::skyCurve)
        .range(0.05, 20)
        .field("sunGlow", &Atmosphere::sunGlow)
        .range(0, 1)
        .field("sunSize", &Atmosphere::sunSize)
        .range(0.1, 90)
        .field("stars", &Atmosphere::stars)
        .range(0, 1)
        .field("fog", &Atmosphere::fog)
        .field("fogColor", &Atmosphere::fogColor)
        .range(0, 1)
        .field("fogStart", &Atmosphere::fogStart)
        .range(0, 1000000.0)
        .field("fogEnd", &Atmosphere::fogEnd)
        .range(0, 1000000.0)
        .field("fogMax", &Atmosphere::fogMax)
        .range(0, 1);
    // Both pitch limits stop one degree short of straight up and down, where the view direction
    // would line up with the vertical axis.
    types.component<FollowCamera>("FollowCamera")
        .field("target", &FollowCamera::target)
        .field("offset", &FollowCamera::offset)
        .field("smoothTime", &FollowCamera::smoothTime)
        .range(0, 60)
        .field("orbitSpeed", &FollowCamera::orbitSpeed)
        .range(0, 3600)
        .field("minPitch", &FollowCamera::minPitch)
        .range(-89, 89)
        .field("maxPitch", &FollowCamera::maxPitch)
        .range(-89, 89);
}

}  // namespace engine
