/*
 * Walks the objects of a world depth-first and writes each as one entry of a flat JSON array, a
 * parent before its children, so the nesting shows only in the paths.
 */
#include "engine/scene/scene_dump.hpp"

#include "engine/core/runtime.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

namespace {

void dumpObject(const GameObject& o, const TypeRegistry& types, ojson& out) {
    // Returning here also skips everything below a destroyed object, including children that are
    // not marked destroyed themselves.
    if (o.destroyed()) return;
    ojson e = ojson::object();
    e["path"] = o.path();
    e["active"] = o.activeSelf();
    e["active_in_hierarchy"] = o.activeInHierarchy();
    // + 0.0f turns -0 into 0, so a dump reads as a person would write it.
    const glm::vec3 p = o.transform().position() + 0.0f;
    const glm::vec3 r = o.transform().eulerAngles() + 0.0f;
    e["position"] = ojson::array({p.x, p.y, p.z});
    e["rotation"] = ojson::array({r.x, r.y, r.z});
    ojson comps = ojson::array();
    for (const auto& c : o.components())
        if (!c->destroyed()) comps.push_back(types.nameOf(*c));
    e["components"] = std::move(comps);
    out.push_back(std::move(e));
    for (const GameObject* ch : o.children()) dumpObject(*ch, types, out);
}

}  // namespace

ojson dumpScene(Runtime& world) {
    ojson out = ojson::array();
    for (GameObject* r : world.rootObjects()) dumpObject(*r, TypeRegistry::of(world), out);
    return out;
}

}  // namespace engine
