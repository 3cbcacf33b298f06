/*
 * Resolves a type name and an optional object path to one component, or to a text saying why there
 * is none. With a path it looks on that object alone; without one it walks the loaded scenes using
 * an explicit stack and stops at the first match.
 */
#include "app/component_lookup.hpp"

#include <vector>

#include "app/field_reader.hpp"
#include "engine/world/world.hpp"
#include "engine/scene/type_registry.hpp"

namespace parkour::app {

namespace {

// Pre-order over every object of the loaded scenes, scene order first: the
// order a scene file lists its objects in.
engine::Component* firstEnabledOfType(engine::World& world, const engine::TypeInfo& type) {
    std::vector<engine::GameObject*> stack;
    auto roots = world.rootObjects();
    // Pushed in reverse because the stack pops the last entry first: roots A, B are pushed as B, A
    // and visited as A, B. Children are handled alike.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        // Skips the object's whole subtree, as its children are never pushed.
        if (o->destroyed()) continue;
        for (const auto& c : o->components())
            if (!c->destroyed() && c->isActiveAndEnabled() && type.isInstance(*c)) return c.get();
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

}  // namespace

FoundComponent findComponent(engine::World& w, const std::string& typeName, const std::optional<std::string>& object) {
    const engine::TypeInfo* type = w.types().find(typeName);
    // Checked before the object, so an unknown type is reported even when the path is wrong too.
    if (!type) return {nullptr, "no component type " + inQuotes(typeName) + " is registered"};
    if (!object) {
        if (engine::Component* c = firstEnabledOfType(w, *type)) return {c, {}};
        return {nullptr, "no enabled " + typeName + " in the loaded scenes"};
    }
    engine::GameObject* o = w.find(*object);
    if (!o || o->destroyed()) return {nullptr, "no object " + inQuotes(*object)};
    // No enabled check is made here, unlike in the search without a path.
    if (engine::Component* c = w.types().findComponent(*o, typeName)) return {c, {}};
    return {nullptr, inQuotes(*object) + " has no " + typeName};
}

}  // namespace parkour::app
