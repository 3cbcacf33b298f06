#include "render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/model/coarse_detail.hpp"
#include "engine/render_model/atmosphere.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/world/world.hpp"

namespace render {

namespace {

constexpr engine::Color kNoMaterial{0.7f, 0.7f, 0.7f, 1};
constexpr float kCoarseBelow = 0.1f;            // of the screen's height
// The light's box grows in steps of a quarter octave, its corner on a grid of
// a sixteenth of its size (128 texels of the map): while the view's slice
// stays inside, the box does not move at all.
constexpr float kBoxSteps = 4;
constexpr float kBoxBlocks = 16;
constexpr float kContactShadowStrength = 0.65f;

// Corners of a built-in mesh's local bounds.
void meshBounds(engine::MeshKind kind, glm::vec3& lo, glm::vec3& hi) {
    switch (kind) {
        case engine::MeshKind::Capsule:
        case engine::MeshKind::Cylinder: lo = {-0.5f, -1, -0.5f}, hi = {0.5f, 1, 0.5f}; return;
        case engine::MeshKind::Plane: lo = {-5, 0, -5}, hi = {5, 0, 5}; return;
        default: lo = glm::vec3(-0.5f), hi = glm::vec3(0.5f); return;
    }
}

// FNV-1a over raw bytes: the shadow map's key.
void mix(std::uint64_t& h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// The box's side along one axis: covering [lo, hi] from a corner snapped to
// its grid, its size one of the steps.
void fitAxis(float lo, float hi, float& start, float& size) {
    size = std::exp2(std::ceil(std::log2(std::max(hi - lo, 1.0f)) * kBoxSteps) / kBoxSteps);
    // A step or two more at most (past that the floats have run out: a caster scaled beyond reason).
    for (int tries = 0; tries < 8; ++tries) {
        const float block = size / kBoxBlocks;
        start = std::floor(lo / block) * block;
        if (start + size >= hi) return;
        size *= std::exp2(1 / kBoxSteps);
    }
    start = lo, size = hi - lo;
}

// On a rigid body (its own object or an ancestor's): a rocket, a pushed
// crate, a moving platform, which move as physics or a script says.
bool onBody(const engine::Renderer& r) {
    for (const engine::GameObject* o = &r.gameObject(); o; o = o->parent())
        if (o->getComponent<engine::Rigidbody>()) return true;
    return false;
}

// The animator that moves a character drawn by `r`: one with a controller on
// its object or an ancestor (a weapon's empty animator is not one). Null
// for a renderer nothing animates, or one that loops its own clip.
const engine::Animator* characterDriver(const engine::Animator* driver, const engine::Renderer& r) {
    return driver && driver->runtimeAnimatorController() && r.clip.empty() ? driver : nullptr;
}

// Active objects depth first, scene order.
template <class Fn>
void walk(engine::GameObject& o, Fn& fn) {
    // Returning here skips the children too, so an inactive object hides its whole subtree.
    if (o.destroyed() || !o.activeInHierarchy()) return;
    fn(o);
    for (engine::GameObject* c : o.children()) walk(*c, fn);
}

// Rejects matrices with a NaN or infinite entry, and those with an axis shorter than about 1e-6,
// such as an object scaled to zero; such a matrix flattens the mesh and cannot be inverted.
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

// A character's coarser details are drawn where what they leave out is
// under a scene pixel: each detail's error (a fraction of the model's
// largest extent, coarse_detail.hpp) against the size of a pixel at its
// depth. At a lower render scale the pixels are bigger, so the coarser
// details come in nearer.
ModelDetail DrawList::characterDetail(glm::vec3 extent, float scale, float depth) const {
    const float size = std::max({extent.x, extent.y, extent.z}) * scale;
    const float pixel = 2 * depth * tanHalfHeight / static_cast<float>(std::max(targetHeight_, 1));
    for (std::size_t d = engine::kDetailErrors.size(); d > 0; --d)
        if (size * engine::kDetailErrors[d - 1] < pixel) return static_cast<ModelDetail>(d);
    return ModelDetail::Full;
}

void DrawList::gather(engine::World& world, glm::ivec2 target) {
    targetHeight_ = target.y;
    hasCamera = reticle = false;
    shadows = engine::LightShadows::None;
    instances.clear();
    opaque.clear();
    casters.clear();
    transparent.clear();
    effects.clear();
    contactShadows.clear();
    characters_.clear();
    effectBatches.clear();
    quads_.clear();
    models.clear();
    anyCaster_ = false;
    shadowKey = 0;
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
    world.rootObjects(roots_);
    for (engine::GameObject* r : roots_) walk(*r, findViewers);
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
    near_ = nearPlane;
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
    // The light's own axes, turned with it and never with the camera, so the box can be snapped in them.
    lightView_ = glm::lookAt(glm::vec3(0.0f), -toLight, std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    useAtmosphere(atmosphere);

    auto collect = [&](engine::GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<engine::Renderer*>(c.get())) addRenderer(world, *r);
            else if (auto* l = dynamic_cast<const engine::LineRenderer*>(c.get())) addLine(*l);
            else if (auto* p = dynamic_cast<const engine::ParticleEffect*>(c.get())) addParticles(*p);
        }
    };
    for (engine::GameObject* r : roots_) walk(*r, collect);
    batch();
    batchEffects();
    models.finish();
    if (shadows != engine::LightShadows::None) {
        fitShadows(farPlane);
        keyShadows();
    }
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

void DrawList::addRenderer(engine::World& world, engine::Renderer& r) {
    const engine::Material* mat = r.drawnMaterial();
    const bool hasColor = mat && mat->hasProperty("_Color");
    const engine::Color color = hasColor ? mat->color() : kNoMaterial;
    if (color.a <= 0) return;
    const glm::mat4 m = r.transform().localToWorldMatrix();
    if (!usable(m)) return;
    const glm::vec3 at(m[3]);
    const float depth = glm::dot(at - eye, forward);
    // What an animator moves (a character, a weapon in its hand), loops its
    // own clip or rides a rigid body changes from frame to frame: it stays
    // out of the shadow map, which holds still casters only (drawn again only
    // when one of them moves), and a character stands on a contact shadow.
    const engine::Animator* driver = r.poseDriver();
    const bool still = !driver && r.clip.empty() && !onBody(r);
    // Contact shadows follow the player's shadows switch as the map does.
    const engine::Animator* character = shadows != engine::LightShadows::None ? characterDriver(driver, r) : nullptr;
    if (r.model && !r.model->broken()) {
        // Bounds of the rest pose, with room for a limb a clip swings out.
        const glm::vec3 mid = (r.model->boundsMin + r.model->boundsMax) * 0.5f;
        const float scale = std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                                glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                                glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
        const float radius = glm::length(r.model->boundsMax - mid) * scale * 1.5f + 0.5f;
        const bool rigid = r.model->skins.empty();
        const bool seen = inView(glm::vec3(m * glm::vec4(mid, 1)), radius);
        // A still piece out of view may still throw its shadow into it; a skinned one casts none.
        const bool casts = r.castShadows && rigid && still && shadows != engine::LightShadows::None && color.a >= 0.999f;
        if (!seen && !casts) return;
        if (casts) addCasterBounds(m, r.model->boundsMin, r.model->boundsMax);
        ModelDetail detail = ModelDetail::Full;
        if (seen && character) addContactShadow(world, *character, r, m, r.model->boundsMin, r.model->boundsMax);
        // Whatever the shadows switch says: a fresh install has it off.
        if (seen && !rigid && depth > 0) detail = characterDetail(r.model->boundsMax - r.model->boundsMin, scale, depth);
        // A model keeps its own materials: only a colour the renderer has tints it.
        models.add(r, m, hasColor ? vec(color) : glm::vec4(1.0f), depth, {casts, detail, seen});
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
    const bool casts = r.castShadows && still && color.a >= 0.999f && shadows != engine::LightShadows::None;
    glm::vec3 lo, hi;
    meshBounds(kind, lo, hi);
    if (casts) addCasterBounds(m, lo, hi);
    if (character && inView(at, extent)) addContactShadow(world, *character, r, m, lo, hi);
    Pending p{kind, coarse, casts, depth, {m, vec(color)}};
    (color.a < 0.999f ? seeThrough_ : pending_).push_back(p);
}

void DrawList::addCasterBounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi) {
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
        const glm::vec3 q(lightView_ * (m * glm::vec4(corner, 1)));
        castersMin_ = anyCaster_ ? glm::min(castersMin_, q) : q;
        castersMax_ = anyCaster_ ? glm::max(castersMax_, q) : q;
        anyCaster_ = true;
    }
}

void DrawList::addContactShadow(engine::World& world, const engine::Animator& character, const engine::Renderer& r,
                                const glm::mat4& m, glm::vec3 lo, glm::vec3 hi) {
    // One a character, however many renderers draw it.
    if (std::find(characters_.begin(), characters_.end(), &character) != characters_.end()) return;
    characters_.push_back(&character);
    // The feet: the middle of the bottom of its bounds. The ground: the first
    // solid thing below them that is not the character's own body.
    const glm::vec3 feet(m * glm::vec4((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f, 1));
    const engine::GameObject* body = nullptr;
    for (const engine::GameObject* o = &r.gameObject(); o && !body; o = o->parent())
        if (o->getComponent<engine::Collider>()) body = o;
    engine::RaycastOptions options;
    constexpr float kAbove = 0.5f;  // the ray starts this far above the feet: a foot sunk in a slope still finds it
    options.maxDistance = kAbove + kContactShadowHeight;
    options.hitTriggers = false;
    options.ignore = body;
    const auto hit = engine::PhysicsWorld::of(world).raycast({feet + glm::vec3(0, kAbove, 0), {0, -1, 0}}, options);
    if (!hit) return;
    const float height = std::clamp((hit->distance - kAbove) / kContactShadowHeight, 0.0f, 1.0f);
    const glm::vec3 size = (hi - lo) * glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                                  glm::length(glm::vec3(m[2])));
    // About a body's width across: half its height wide at least (the arms' span varies with the clip).
    const float footprint = std::max(0.5f * std::max(size.x, size.z), 0.25f * size.y);
    const glm::vec3 normal = glm::dot(hit->normal, hit->normal) > 1e-6f ? glm::normalize(hit->normal) : glm::vec3(0, 1, 0);
    const float fade = 1 - height;
    // Far in the fog the ground is the fog's colour: a dark disc there would stand out of it.
    const float fogged = fog.max > 0 ? std::clamp((glm::distance(eye, hit->point) - fog.start) * fog.invRange, 0.0f, fog.max) : 0.0f;
    contactShadows.push_back({hit->point + normal * 0.02f, normal, footprint * (1 + 0.6f * height),
                              kContactShadowStrength * fade * fade * (1 - fogged)});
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
    for (std::size_t i = 0; i < quads_.size(); ++i) quads_[i].order = static_cast<int>(i);
    std::sort(quads_.begin(), quads_.end(), [](const EffectQuad& a, const EffectQuad& b) {
        if (a.additive != b.additive) return !a.additive;
        if (!a.additive && a.depth != b.depth) return a.depth > b.depth;
        if (a.additive && a.sprite != b.sprite) return std::less<>()(a.sprite, b.sprite);
        return a.order < b.order;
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
    for (std::size_t i = 0; i < pending_.size(); ++i) pending_[i].order = static_cast<int>(i);
    std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.coarse != b.coarse) return a.coarse < b.coarse;
        if (a.casts != b.casts) return a.casts > b.casts;
        return a.order < b.order;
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
    for (std::size_t i = 0; i < seeThrough_.size(); ++i) seeThrough_[i].order = static_cast<int>(i);
    std::sort(seeThrough_.begin(), seeThrough_.end(), [](const Pending& a, const Pending& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Pending& p : seeThrough_) {
        const int index = static_cast<int>(instances.size());
        instances.push_back(p.instance);
        append(transparent, p, index, p.coarse);
    }
}

void DrawList::fitShadows(float farPlane) {
    if (!anyCaster_) return;
    // The view's slice out to the reach, in the light's axes.
    const float reach = std::max(std::min(farPlane, kShadowReach), near_ * 2);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (float d : {near_, reach}) {
        const float h = d * tanHalfHeight, w = d * tanHalfWidth;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec3 q(lightView_ * glm::vec4(eye + forward * d + right * (w * sx) + up * (h * sy), 1));
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
    }
    // Only where a caster stands can a shadow fall: the rest of the slice needs no texels.
    glm::vec2 from = glm::max(glm::vec2(lo), glm::vec2(castersMin_)), to = glm::min(glm::vec2(hi), glm::vec2(castersMax_));
    if (from.x >= to.x || from.y >= to.y) from = castersMin_, to = castersMax_;  // no caster in view: any box will do
    glm::vec2 start, size;
    fitAxis(from.x, to.x, start.x, size.x);
    fitAxis(from.y, to.y, start.y, size.y);
    // Depth: every caster (whole metres, so a still course keeps the same range).
    const float zNear = std::ceil(castersMax_.z) + 1, zFar = std::floor(castersMin_.z) - 1;
    shadowDepthRange = zNear - zFar;
    lightViewProjection = glm::ortho(start.x, start.x + size.x, start.y, start.y + size.y, -zNear, -zFar) * lightView_;
}

void DrawList::keyShadows() {
    std::uint64_t h = 1469598103934665603ull;
    mix(h, &lightViewProjection, sizeof lightViewProjection);
    for (const MeshBatch& b : casters) {
        mix(h, &b.mesh, sizeof b.mesh);
        for (int i = b.first; i < b.first + b.count; ++i) mix(h, &instances[static_cast<std::size_t>(i)].model, sizeof(glm::mat4));
    }
    for (const ModelBatch& b : models.casters) {
        mix(h, &b.model, sizeof b.model);
        mix(h, &b.mesh, sizeof b.mesh);
        mix(h, &b.primitive, sizeof b.primitive);
        for (int i = b.first; i < b.first + b.count; ++i)
            mix(h, &models.instances[static_cast<std::size_t>(i)].model, sizeof(glm::mat4));
    }
    shadowKey = h;
}

}  // namespace render
