#include "render/model_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/world/world.hpp"
#include "render/quad_batch.hpp"
#include "render/texture_cache.hpp"

namespace render {

namespace {

// Active objects depth first, scene order.
void forEachActive(engine::World& world, const std::function<void(engine::GameObject&)>& fn) {
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        if (o.destroyed() || !o.activeInHierarchy()) return;
        fn(o);
        for (engine::GameObject* c : o.children()) walk(*c);
    };
    for (engine::GameObject* r : world.rootObjects()) walk(*r);
}

template <class T>
T* firstEnabled(engine::World& world) {
    T* found = nullptr;
    forEachActive(world, [&](engine::GameObject& o) {
        if (found) return;
        if (auto* c = o.getComponent<T>(); c && c->isActiveAndEnabled()) found = c;
    });
    return found;
}

// The camera's view for this target: points to pixels, with their distance.
struct View {
    glm::vec3 position;
    glm::quat inverse;
    float halfH, aspect, near;
    glm::vec2 size;

    glm::vec3 local(glm::vec3 world) const { return inverse * (world - position); }
    std::optional<glm::vec2> project(glm::vec3 world) const {
        const glm::vec3 l = local(world);
        if (l.z < near) return std::nullopt;
        const glm::vec2 ndc(l.x / (l.z * halfH * aspect), l.y / (l.z * halfH));
        return (ndc + 1.0f) * 0.5f * size;
    }
};

struct Face {
    std::array<glm::vec2, 4> corners;
    float depth;
    engine::Color color;
};

constexpr std::array<std::array<int, 4>, 6> kCubeFaces{{
    {0, 2, 6, 4},
    {1, 5, 7, 3},  // -x, +x
    {0, 4, 5, 1},
    {2, 3, 7, 6},  // -y, +y
    {0, 1, 3, 2},
    {4, 6, 7, 5},  // -z, +z
}};

void addCube(const View& view, const engine::Renderer& r, glm::vec3 toLight, std::vector<Face>& faces) {
    const glm::mat4 m = r.transform().localToWorldMatrix();
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] =
            glm::vec3(m * glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1));
    const engine::Material* mat = r.drawnMaterial();
    const engine::Color base = mat && mat->hasProperty("_Color") ? mat->color() : engine::Color{0.7f, 0.7f, 0.7f, 1};
    const glm::vec3 centre = glm::vec3(m * glm::vec4(0, 0, 0, 1));
    for (const auto& f : kCubeFaces) {
        const glm::vec3 mid = (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
        const glm::vec3 normal = mid - centre;
        if (glm::length(normal) < 1e-6f || glm::dot(normal, mid - view.position) >= 0) continue;  // faces away
        Face face;
        bool visible = true;
        for (int k = 0; k < 4; ++k) {
            auto p = view.project(corners[f[k]]);
            if (!p)
                visible = false;
            else
                face.corners[k] = *p;
        }
        if (!visible) continue;
        const float light = 0.35f + 0.65f * std::max(0.0f, glm::dot(glm::normalize(normal), toLight));
        face.color = {base.r * light, base.g * light, base.b * light, base.a};
        face.depth = view.local(mid).z;
        faces.push_back(face);
    }
}

void addLine(const View& view, const engine::LineRenderer& line, std::vector<Face>& faces) {
    const glm::mat4 m = line.transform().localToWorldMatrix();
    for (std::size_t i = 1; i < line.positions.size(); ++i) {
        glm::vec3 a = line.positions[i - 1], b = line.positions[i];
        if (!line.useWorldSpace) {
            a = glm::vec3(m * glm::vec4(a, 1));
            b = glm::vec3(m * glm::vec4(b, 1));
        }
        auto pa = view.project(a), pb = view.project(b);
        if (!pa || !pb || *pa == *pb) continue;
        const float z = (view.local(a).z + view.local(b).z) * 0.5f;
        const float halfWidth = std::max(0.5f, line.width / (z * view.halfH) * view.size.y * 0.25f);
        const glm::vec2 d = glm::normalize(*pb - *pa);
        const glm::vec2 across(-d.y * halfWidth, d.x * halfWidth);
        faces.push_back({{*pa - across, *pa + across, *pb + across, *pb - across}, z, line.color});
    }
}

}  // namespace

void ModelRenderer::draw(engine::World& world, DrawContext& ctx) {
    engine::Camera* camera = firstEnabled<engine::Camera>(world);
    if (!camera) return;
    const engine::Transform& t = camera->transform();
    View view{t.position(),
              glm::inverse(t.rotation()),
              std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f),
              static_cast<float>(ctx.size.x) / static_cast<float>(ctx.size.y),
              std::max(camera->nearClipPlane, 1e-3f),
              glm::vec2(ctx.size)};
    glm::vec3 toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));
    forEachActive(world, [&](engine::GameObject& o) {
        if (auto* l = o.getComponent<engine::Light>();
            l && l->isActiveAndEnabled() && l->type == engine::LightType::Directional)
            toLight = -l->transform().forward();
    });

    std::vector<Face> faces;
    forEachActive(world, [&](engine::GameObject& o) {
        for (auto* r : o.getComponents<engine::Renderer>())
            if (r->isActiveAndEnabled()) addCube(view, *r, toLight, faces);
        if (auto* line = o.getComponent<engine::LineRenderer>(); line && line->isActiveAndEnabled())
            addLine(view, *line, faces);
    });
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
    for (const Face& f : faces) ctx.quads.add(Quad{f.corners, {0, 0}, {1, 1}, f.color}, ctx.textures.white().id);
    ctx.quads.flush();
}

}  // namespace render
