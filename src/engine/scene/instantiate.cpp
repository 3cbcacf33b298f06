/*
 * Makes a new object tree in a running world, either from a template document or by copying a live
 * tree. The public overloads lead to two helpers: fromTemplate passes a parsed document to
 * buildTemplate, while fromObject checks the original, clones its structure and then copies field
 * values. Both helpers move the root only if a placement was given and call activateBuilt last, so
 * activation finds the tree complete and in position. Failures are returned as errors in the
 * Result.
 */
#include "engine/scene/instantiate.hpp"

#include <optional>
#include <unordered_map>

#include "engine/core/runtime.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

namespace {

// Pose for the new root in world space. It travels as an optional, so "keep the own placement"
// stays distinct from a placement at the origin.
struct Placement {
    glm::vec3 position;
    glm::quat rotation;
};

// A given parent decides the scene, which keeps a child in the same scene as its parent; the
// active scene counts only for a new root.
SceneId sceneFor(Runtime& world, GameObject* parent) {
    return parent ? parent->scene() : world.scenes().activeScene().id;
}

// A document already held by the ref wins over its path, and the file is read only when there is
// none. The local shared pointer keeps the document alive throughout the build.
Result<GameObject*> fromTemplate(Runtime& world, const TemplateRef& ref, std::optional<Placement> at, GameObject* parent) {
    std::shared_ptr<const TemplateDocument> doc = ref.doc;
    if (!doc) {
        if (ref.empty()) return Error{"instantiate: no template given"};
        auto read = readTemplateFile(TypeRegistry::of(world), ref.path);
        if (!read) return read.error();
        doc = read.value();
    }
    GameObject* root = buildTemplate(world, *doc, parent, sceneFor(world, parent));
    // These set world values, so the root must already hang under its parent. With an unrotated,
    // unscaled parent at (10,0,0), position (12,0,0) ends up as local (2,0,0).
    if (at) {
        root->transform().setPosition(at->position);
        root->transform().setRotation(at->rotation);
    }
    world.activateBuilt({root});
    return root;
}

// Original -> copy, for the references inside the copied tree.
class CopyMap final : public CopyContext {
public:
    // Filled by cloneTree and complete only when the whole tree has been cloned; field copying
    // must wait until then.
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    // A pointer that was not copied comes back unchanged. That keeps references to the outside
    // intact and lets null through as null, since null is never a key.
    GameObject* map(GameObject* o) const override {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const override {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// Work noted during cloning for the later field pass, with the type kept so that it needs no
// second lookup.
struct CopiedComponent {
    const TypeInfo* type;
    const Component* original;
    Component* copy;
};

// Walks the tree before anything is created, so a bad component deep down cannot leave a half-made
// copy. cloneTree relies on this check and must skip the same destroyed components and children.
Status checkCopyable(const TypeRegistry& types, const GameObject& o) {
    for (const auto& c : o.components()) {
        if (c->destroyed()) continue;
        const Component& component = *c;  // typeid of a plain reference: no call inside typeid
        const TypeInfo* t = types.find(std::type_index(typeid(component)));
        if (!t) return Error{"cannot copy \"" + o.path() + "\": its component " + types.nameOf(*c) + " is not registered"};
        if (!t->canCreate())
            return Error{"cannot copy \"" + o.path() + "\": component " + t->name() + " cannot be made (no default constructor)"};
    }
    for (const GameObject* ch : o.children())
        if (!ch->destroyed())
            if (Status s = checkCopyable(types, *ch); !s) return s;
    return Status::success();
}

// Copies structure only: objects, transforms and empty components, parent before children. Field
// values are left to the caller, which finds the pairs in `copied`.
GameObject* cloneTree(Runtime& world, const GameObject& original, GameObject* parent, SceneId scene, CopyMap& map,
                      std::vector<CopiedComponent>& copied) {
    // Taken first: the copy may be going under the original itself.
    std::vector<GameObject*> children = original.children();
    const TypeRegistry& types = TypeRegistry::of(world);
    GameObject* o = world.createBuildingObject(original.name(), parent, scene);
    o->setTag(original.tag());
    o->setLayer(original.layer());
    // Takes the object's own flag, not the state inherited from its parents, so a copy of an
    // active object under an inactive parent is itself active.
    if (!original.activeSelf()) o->setActive(false);
    // Local values keep the children's layout relative to the copied root. An original at local
    // (1,0,0) under a parent at (5,0,0), copied without a parent, stands at world (1,0,0).
    o->transform().setLocalPosition(original.transform().localPosition());
    o->transform().setLocalRotation(original.transform().localRotation());
    o->transform().setLocalScale(original.transform().localScale());
    map.objects[&original] = o;
    for (const auto& c : original.components()) {
        if (c->destroyed()) continue;
        const Component& component = *c;  // typeid of a plain reference: no call inside typeid
        const TypeInfo* t = types.find(std::type_index(typeid(component)));
        // No null check on the type here: checkCopyable has already found it and confirmed that it
        // can be created.
        Component* copy = o->addComponent(t->create());
        if (!c->enabled()) copy->setEnabled(false);
        map.components[c.get()] = copy;
        copied.push_back({t, c.get(), copy});
    }
    for (GameObject* ch : children)
        if (!ch->destroyed()) cloneTree(world, *ch, o, scene, map, copied);
    return o;
}

Result<GameObject*> fromObject(Runtime& world, const GameObject& original, std::optional<Placement> at,
                               GameObject* parent) {
    if (Status s = checkCopyable(TypeRegistry::of(world), original); !s) return s.error();
    CopyMap map;
    std::vector<CopiedComponent> copied;
    // The full tree has to exist before any field is copied. If a component on A refers to A's
    // child B, B is cloned after A, and mapping too early would return the original B.
    GameObject* root = cloneTree(world, original, parent, sceneFor(world, parent), map, copied);
    // Plain values first, then references, as a file load does.
    for (bool references : {false, true})
        for (auto& c : copied)
            for (const FieldInfo* f : c.type->allFields())
                if (f->reference == references) f->copy(*c.copy, *c.original, map);
    // Position and rotation replace the copied ones; the scale stays the original's local scale.
    if (at) {
        root->transform().setPosition(at->position);
        root->transform().setRotation(at->rotation);
    }
    world.activateBuilt({root});
    return root;
}

}  // namespace

Result<GameObject*> instantiate(Runtime& world, const TemplateRef& ref, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    return fromTemplate(world, ref, Placement{position, rotation}, parent);
}

Result<GameObject*> instantiate(Runtime& world, const TemplateRef& ref, GameObject* parent) {
    return fromTemplate(world, ref, std::nullopt, parent);
}

// Reads the document first, so a read error returns before anything is built and fromTemplate has
// no need to read the path again.
Result<GameObject*> instantiate(Runtime& world, std::string_view templatePath, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    auto doc = readTemplateFile(TypeRegistry::of(world), templatePath);
    if (!doc) return doc.error();
    return fromTemplate(world, TemplateRef{SceneAssets::normalize(templatePath), doc.value()},
                        Placement{position, rotation}, parent);
}

Result<GameObject*> instantiate(Runtime& world, std::string_view templatePath, GameObject* parent) {
    auto doc = readTemplateFile(TypeRegistry::of(world), templatePath);
    if (!doc) return doc.error();
    return fromTemplate(world, TemplateRef{SceneAssets::normalize(templatePath), doc.value()}, std::nullopt, parent);
}

Result<GameObject*> instantiate(Runtime& world, const GameObject& original, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    return fromObject(world, original, Placement{position, rotation}, parent);
}

Result<GameObject*> instantiate(Runtime& world, const GameObject& original, GameObject* parent) {
    return fromObject(world, original, std::nullopt, parent);
}

}  // namespace engine
