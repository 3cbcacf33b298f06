/*
 * Turns each renderer's posed model into per-primitive instances, then sorts and merges those into
 * instanced draws. A frame runs clear, then add for each renderer, then finish. add parks its
 * entries in two private lists, opaque and see-through, and copies bone matrices straight into the
 * shared palette array. finish assigns the final instance indices, so batches are valid only after
 * it has run, and running it twice without a clear would append everything again.
 */
#include "render/model_draw_list.hpp"

#include <algorithm>

#include "engine/render_model/model_pose.hpp"
#include "engine/render_model/renderer.hpp"

namespace render {

// The vectors keep their capacity, so a steady scene soon stops allocating. The per-skin scratch
// list is left out because add refills it for every model.
void ModelDrawList::clear() {
    models.clear();
    instances.clear();
    opaque.clear();
    casters.clear();
    transparent.clear();
    palettes.clear();
    pending_.clear();
    seeThrough_.clear();
}

// Walks the model's nodes and queues one entry for each primitive that is seen or casts a shadow.
// The model is listed even when it has no pose yet, so its GPU copy is still uploaded and kept.
void ModelDrawList::add(engine::Renderer& r, const glm::mat4& object, glm::vec4 tint, float depth, Use use) {
    const bool seen = use.seen;
    const engine::ModelRef& model = r.model;
    if (std::find(models.begin(), models.end(), model) == models.end()) models.push_back(model);
    const engine::ModelPose* pose = r.pose();
    if (!pose) return;
    const std::vector<glm::mat4>& nodes = pose->nodes();
    // Each skin's palette once per instance, whatever number of primitives use it.
    bases_.assign(model->skins.size(), -1);
    // The pose's matrices run parallel to the model's nodes; the second bound stops the walk when
    // the pose has fewer.
    for (std::size_t n = 0; n < model->nodes.size() && n < nodes.size(); ++n) {
        const engine::ModelNode& node = model->nodes[n];
        if (node.mesh < 0) continue;
        const engine::ModelMesh& mesh = model->meshes[static_cast<std::size_t>(node.mesh)];
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            const engine::ModelPrimitive& prim = mesh.primitives[p];
            if (prim.indices.empty()) continue;
            // The detail asked for where the primitive has it, else the next finer one it has.
            auto level = static_cast<std::size_t>(use.detail);
            while (level > 0 && (level > prim.coarser.size() || prim.coarser[level - 1].empty())) --level;
            // Distant (3) on a primitive whose only filled coarser list is the first steps 3, 2, 1
            // and settles on Middle. Resolving it here lets instances that end up on the same list
            // share a batch.
            const auto detail = static_cast<ModelDetail>(level);
            const bool casts = use.casts && !prim.skinned;
            if (!seen && !casts) continue;
            Pending e{model.get(), node.mesh, static_cast<int>(p), prim.skinned, casts, detail, seen, depth, {}};
            e.instance.color = tint;
            e.instance.paletteBase = 0;
            // Only the named material takes the colour, and takes it whole; the rest stays as authored.
            e.instance.recolor = r.recolor.empty() ? -1 : model->materialIndex(r.recolor);
            // The material to recolour is not in this model. With recolor at -1 the shader would
            // multiply the tint over everything, so the tint becomes white and only its alpha is
            // kept.
            if (!r.recolor.empty() && e.instance.recolor < 0) e.instance.color = {1, 1, 1, tint.a};
            if (prim.skinned) {
                int& base = bases_[static_cast<std::size_t>(node.skin)];
                // The first primitive to use this skin appends its matrices; later ones of the
                // same instance reuse the stored base.
                if (base < 0) {
                    const auto& palette = pose->palette(node.skin);
                    base = static_cast<int>(palettes.size());
                    palettes.insert(palettes.end(), palette.begin(), palette.end());
                }
                e.instance.model = object;
                e.instance.paletteBase = base;
            } else {
                e.instance.model = object * nodes[n];
            }
            (tint.a < 0.999f && seen ? seeThrough_ : pending_).push_back(e);
        }
    }
}

// Sorts the queued entries, writes the instances in that order and describes runs of them as
// batches, the opaque list first and the see-through one after it.
void ModelDrawList::finish() {
    auto key = [](const Pending& p) { return std::tuple(p.model, p.mesh, p.primitive, p.detail); };
    // Within a primitive: seen only, seen and casting, casting only (out of
    // view), so the drawn ones and the casting ones are each one run.
    auto rank = [](const Pending& p) { return !p.casts ? 0 : p.seen ? 1 : 2; };
    // Instances keep the order they were gathered in (scene order) within a batch.
    for (std::size_t i = 0; i < pending_.size(); ++i) pending_[i].order = static_cast<int>(i);
    // Say one primitive has one instance only seen, two seen and casting, and one only casting.
    // They land at indices 0 to 3, so the opaque batch is [0, 3) and the caster batch [1, 4), both
    // sharing the same instance data.
    std::sort(pending_.begin(), pending_.end(), [&](const Pending& a, const Pending& b) {
        if (key(a) != key(b)) return key(a) < key(b);
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a.order < b.order;
    });
    auto append = [](std::vector<ModelBatch>& into, const Pending& p, int index) {
        if (!into.empty()) {
            ModelBatch& last = into.back();
            // A batch grows only while the indices stay adjacent, since one draw reads a single
            // contiguous range.
            if (last.model == p.model && last.mesh == p.mesh && last.primitive == p.primitive &&
                last.detail == p.detail && last.first + last.count == index) {
                ++last.count;
                return;
            }
        }
        const auto& prim = p.model->meshes[static_cast<std::size_t>(p.mesh)].primitives[static_cast<std::size_t>(p.primitive)];
        const int material = prim.mainMaterial();
        const engine::ModelMaterial* m = material >= 0 ? &p.model->materials[static_cast<std::size_t>(material)] : nullptr;
        const bool glowMap = m && m->emissiveTexture >= 0, bumpMap = m && m->normalTexture >= 0;
        into.push_back({p.model, p.mesh, p.primitive, p.skinned, glowMap, prim.influences <= 1, bumpMap, index, 1, p.detail});
    };
    for (const Pending& p : pending_) {
        const int index = static_cast<int>(instances.size());
        instances.push_back(p.instance);
        if (p.seen) append(opaque, p, index);
        if (p.casts) append(casters, p, index);
    }
    for (std::size_t i = 0; i < seeThrough_.size(); ++i) seeThrough_[i].order = static_cast<int>(i);
    // Farthest first, because blending depends on what is already drawn. Only neighbours in this
    // order merge, so two instances of one model with another model between them take three draws.
    std::sort(seeThrough_.begin(), seeThrough_.end(), [](const Pending& a, const Pending& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Pending& p : seeThrough_) {
        const int index = static_cast<int>(instances.size());
        instances.push_back(p.instance);
        append(transparent, p, index);
    }
}

}  // namespace render
