#include "render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render_model/atmosphere.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/world/world.hpp"

namespace render {

namespace {

constexpr float kShadowReach = 60;  // metres in front of the camera that receive shadows
constexpr engine::Color kNoMaterial{0.7f, 0.7f, 0.7f, 1};
constexpr float kCoarseBelow = 0.1f;  // of the screen's height

// Active objects depth first, scene order.
template <class Fn>
void walk(engine::GameObject& o, Fn& fn) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    fn(o);
    for (engine::GameObject* c : o.children()) walk(*c, fn);
}

bool usable(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    for (int c = 0; c < 3; ++c)
        if (glm::dot(glm::vec3(m[c]), glm::vec3(m[c])) < 1e-12f) return false;
    return true;
}

glm::vec4 vec(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void DrawList::gather(engine::World& world, glm::ivec2 target) {
    hasCamera = reticle = false;
    shadows = engine::LightShadows::None;
    instances.clear();
    opaque.clear();
    casters.clear();
    transparent.clear();
    effects.clear();
    effectBatches.clear();
    quads_.clear();
    models.clear();
    pending_.clear();
    seeThrough_.clear();

    const engine::Camera* camera = nullptr;
    const engine::Light* light = nullptr;
    const engine::Atmosphere* atmosphere = nullptr;
    auto findViewers = [&](engine::GameObject& o) {
        if (!atmosphere)
            if (auto* a = o.getComponent<engine::Atmosphere>(); a && a->enabled()) atmosphere = a;
        if (!camera)
            if (auto* c = o.getComponent<engine::Camera>(); c && c->enabled()) camera = c;
        if (!light)
            if (auto* l = o.getComponent<engine::Light>();
                l && l->enabled() && l->type == engine::LightType::Directional)
                light = l;
    };
    for (engine::GameObject* r : world.rootObjects()) walk(*r, findViewers);
    if (!camera) return;

    hasCamera = true;
    const engine::Transform& ct = camera->transform();
    eye = ct.position();
    const glm::quat rot = ct.rotation();
    forward = rot * glm::vec3(0, 0, 1);
    right = rot * glm::vec3(1, 0, 0);
    up = rot * glm::vec3(0, 1, 0);
    // The engine looks along +Z; GL's eye space looks along -Z: the view mirrors Z.
    view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::mat4_cast(glm::inverse(rot)) *
           glm::translate(glm::mat4(1.0f), -eye);
    const float aspect = static_cast<float>(std::max(target.x, 1)) / static_cast<float>(std::max(target.y, 1));
    const float nearPlane = std::max(camera->nearClipPlane, 1e-3f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2);
    const float fov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
    projection = glm::perspective(fov, aspect, nearPlane, farPlane);
    tanHalfHeight = std::tan(fov * 0.5f);
    tanHalfWidth = tanHalfHeight * aspect;
    // The view's six planes from its matrix (each row combination faces in).
    const glm::mat4 vp = glm::transpose(projection * view);
    for (int i = 0; i < 3; ++i) {
        frustum_[2 * i] = vp[3] + vp[i];
        frustum_[2 * i + 1] = vp[3] - vp[i];
    }
    background = camera->backgroundColor;
    reticle = camera->reticle;

    toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));
    lightColor = glm::vec3(1.0f);
    if (light) {
        const glm::vec3 f = light->transform().forward();
        if (glm::dot(f, f) > 1e-12f) toLight = -glm::normalize(f);
        lightColor = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        shadows = light->shadows;
    }
    useAtmosphere(atmosphere);

    auto collect = [&](engine::GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<engine::Renderer*>(c.get())) addRenderer(*r);
            else if (auto* l = dynamic_cast<const engine::LineRenderer*>(c.get())) addLine(*l);
            else if (auto* p = dynamic_cast<const engine::ParticleEffect*>(c.get())) addParticles(*p);
        }
    };
    for (engine::GameObject* r : world.rootObjects()) walk(*r, collect);
    batch();
    batchEffects();
    models.finish();
    if (shadows != engine::LightShadows::None) fitShadows(farPlane);
}

void DrawList::useAtmosphere(const engine::Atmosphere* a) {
    sky = SkyLook{};
    fog = FogLook{};
    if (!a) return;
    auto rgb = [](engine::Color c) { return glm::vec3(c.r, c.g, c.b); };
    if (a->sky) {
        sky.sky = true;
        sky.top = rgb(a->skyTop);
        sky.horizon = rgb(a->skyHorizon);
        sky.bottom = rgb(a->skyBottom);
        sky.curve = std::clamp(a->skyCurve, 0.05f, 20.0f);
        sky.sunGlow = {rgb(a->sunGlow), std::clamp(a->sunGlow.a, 0.0f, 1.0f)};
        // cos^k falls to a half at `sunSize` degrees from the light: k = ln 0.5 / ln cos(size).
        const float size = glm::radians(std::clamp(a->sunSize, 0.1f, 90.0f));
        const float c = std::cos(size);
        sky.sunSharpness = c < 0.9999f && c > 1e-4f ? std::log(0.5f) / std::log(c) : 1.0f;
        sky.stars = std::clamp(a->stars, 0.0f, 1.0f);
    }
    if (a->fog && a->fogMax > 0) {
        fog.color = rgb(a->fogColor);
        fog.start = std::max(a->fogStart, 0.0f);
        // An end at or before the start fogs at once from the start on.
        fog.invRange = 1.0f / std::max(a->fogEnd - fog.start, 1e-3f);
        fog.max = std::clamp(a->fogMax, 0.0f, 1.0f);
    }
}

void DrawList::addRenderer(engine::Renderer& r) {
    const engine::Material* mat = r.drawnMaterial();
    const bool hasColor = mat && mat->hasProperty("_Color");
    const engine::Color color = hasColor ? mat->color() : kNoMaterial;
    if (color.a <= 0) return;
    const glm::mat4 m = r.transform().localToWorldMatrix();
    if (!usable(m)) return;
    const glm::vec3 at(m[3]);
    const float depth = glm::dot(at - eye, forward);
    if (r.model && !r.model->broken()) {
        // Bounds of the rest pose, with room for a limb a clip swings out.
        const glm::vec3 mid = (r.model->boundsMin + r.model->boundsMax) * 0.5f;
        const float scale = std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                                glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                                glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
        const float radius = glm::length(r.model->boundsMax - mid) * scale * 1.5f + 0.5f;
        if (!inView(glm::vec3(m * glm::vec4(mid, 1)), radius)) return;
        // A model keeps its own materials: only a colour the renderer has tints it.
        models.add(r, m, hasColor ? vec(color) : glm::vec4(1.0f), depth);
        return;
    }
    // A broken model draws the capsule in its place, so the object is still seen.
    const engine::MeshKind kind = r.model ? engine::MeshKind::Capsule : r.mesh;
    // How high the mesh's largest extent is on screen (2 × the axis length: the round meshes are 2 tall at most).
    const float extent = 2 * std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                                 glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                                 glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
    const bool round = kind == engine::MeshKind::Sphere || kind == engine::MeshKind::Capsule ||
                       kind == engine::MeshKind::Cylinder;
    const bool coarse = round && depth > 0 && extent < kCoarseBelow * 2 * depth * tanHalfHeight;
    Pending p{kind, coarse, r.castShadows, depth, {m, vec(color)}};
    (color.a < 0.999f ? seeThrough_ : pending_).push_back(p);
}

bool DrawList::inView(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : frustum_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0 && (glm::dot(glm::vec3(p), centre) + p.w) / len < -radius) return false;
    }
    return true;
}

void DrawList::addLine(const engine::LineRenderer& line) {
    const glm::mat4 m = line.transform().localToWorldMatrix();
    const glm::vec4 color = vec(line.color);
    const float half = line.width * 0.5f;
    if (!(half > 0) || color.a <= 0) return;
    for (std::size_t i = 1; i < line.positions.size(); ++i) {
        glm::vec3 a = line.positions[i - 1], b = line.positions[i];
        if (!line.useWorldSpace) {
            a = glm::vec3(m * glm::vec4(a, 1));
            b = glm::vec3(m * glm::vec4(b, 1));
        }
        // A ribbon turned to face the camera along its length.
        const glm::vec3 across = glm::cross(b - a, eye - (a + b) * 0.5f);
        const float len = glm::length(across);
        if (!(len > 1e-9f) || !std::isfinite(len)) continue;
        const glm::vec3 side = across / len * half;
        quads_.push_back({nullptr, false, glm::dot((a + b) * 0.5f - eye, forward), {a - side, a + side, b + side, b - side}, color});
    }
}

void DrawList::addParticles(const engine::ParticleEffect& effect) {
    particles_.clear();
    effect.particles(particles_);
    const engine::Sprite* sprite = effect.sprite.get();
    const bool additive = effect.blend == engine::ParticleBlend::Additive;
    for (const engine::Particle& p : particles_) {
        if (p.color.a <= 0 || !(p.size > 0)) continue;
        const float depth = glm::dot(p.position - eye, forward);
        if (depth < 0) continue;  // behind the camera
        // The square turned by the particle's own angle in the camera's plane.
        const float c = std::cos(p.rotation) * p.size * 0.5f, s = std::sin(p.rotation) * p.size * 0.5f;
        const glm::vec3 r = right * c + up * s, u = up * c - right * s;
        const glm::vec3 at = p.position;
        quads_.push_back({sprite, additive, depth, {at - r - u, at - r + u, at + r + u, at + r - u}, vec(p.color)});
    }
}

void DrawList::batchEffects() {
    // Blended ones far to near, each over what lies behind it; additive ones after, by sprite.
    std::stable_sort(quads_.begin(), quads_.end(), [](const EffectQuad& a, const EffectQuad& b) {
        if (a.additive != b.additive) return !a.additive;
        if (!a.additive) return a.depth > b.depth;
        return std::less<>()(a.sprite, b.sprite);
    });
    constexpr glm::vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const EffectQuad& q : quads_) {
        const int first = static_cast<int>(effects.size());
        for (int i : {0, 1, 2, 0, 2, 3}) effects.push_back({q.corners[i], kUv[i], q.color});
        if (!effectBatches.empty() && effectBatches.back().sprite == q.sprite && effectBatches.back().additive == q.additive)
            effectBatches.back().count += 6;
        else
            effectBatches.push_back({q.sprite, q.additive, first, 6});
    }
}

void DrawList::batch() {
    // Opaque: grouped by mesh and detail, shadow casters first in each group,
    // so that each group and each group's casters are one run of instances.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.coarse != b.coarse) return a.coarse < b.coarse;
        return a.casts > b.casts;
    });
    auto append = [&](std::vector<MeshBatch>& into, const Pending& p, int index, bool coarse) {
        if (!into.empty() && into.back().mesh == p.mesh && into.back().coarse == coarse &&
            into.back().first + into.back().count == index)
            ++into.back().count;
        else
            into.push_back({p.mesh, index, 1, coarse});
    };
    for (const Pending& p : pending_) {
        const int index = static_cast<int>(instances.size());
        instances.push_back(p.instance);
        append(opaque, p, index, p.coarse);
        if (p.casts) append(casters, p, index, true);  // the shadow map draws every caster coarse
    }
    // See-through: far to near, so each blends over what lies behind it.
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    for (const Pending& p : seeThrough_) {
        const int index = static_cast<int>(instances.size());
        instances.push_back(p.instance);
        append(transparent, p, index, p.coarse);
    }
}

void DrawList::fitShadows(float farPlane) {
    // One orthographic map from the light over a sphere in front of the camera.
    const float radius = std::min(farPlane, kShadowReach) * 0.5f;
    const glm::vec3 centre = eye + forward * radius;
    const glm::vec3 lightUp = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(centre + toLight * (radius * 2), centre, lightUp);
    lightViewProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4) * lightView;
}

}  // namespace render
