#include "engine/scene/scene_builder.hpp"

#include <deque>

#include "engine/core/object_path.hpp"
#include "engine/core/runtime.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

namespace {

// The objects one file's paths are relative to: the scene's roots, or a
// template instance's root.
class Scope final : public BuildContext {
public:
    explicit Scope(const TypeRegistry& types) : types_(types) {}

    std::vector<GameObject*> roots;  // a scene
    GameObject* root = nullptr;      // a template instance

    GameObject* objectAt(std::string_view path) const override {
        if (root) return path == "." ? root : findBelow(*root, path);
        return findFromRoots(roots, path);
    }
    const TypeRegistry& types() const override { return types_; }

private:
    const TypeRegistry& types_;
};

class Builder {
public:
    Builder(Runtime& world, SceneId scene) : world_(world), scene_(scene) {}

    Scope& newScope() { return scopes_.emplace_back(TypeRegistry::of(world_)); }

    GameObject* make(const ObjectDoc& node, GameObject* parent, Scope& scope) {
        // An instance may stand for a template whose root is itself an
        // instance; the outermost value written wins.
        std::vector<const ObjectDoc*> chain;
        for (const ObjectDoc* o = &node;; o = &o->instanceOf->root) {
            chain.push_back(o);
            if (!o->instanceOf) break;
        }
        const ObjectDoc& def = *chain.back();
        auto first = [&](auto member) {
            for (const ObjectDoc* o : chain)
                if ((o->*member).has_value()) return o->*member;
            return std::remove_cvref_t<decltype(def.*member)>{};
        };

        GameObject* obj = world_.createBuildingObject(node.effectiveName(), parent, scene_);
        obj->setTag(def.tag);
        obj->setLayer(def.layer);
        if (auto active = first(&ObjectDoc::active); active && !*active) obj->setActive(false);
        Transform& t = obj->transform();
        if (auto p = first(&ObjectDoc::position)) t.setLocalPosition(*p);
        if (auto r = first(&ObjectDoc::rotation)) {
            if (r->isQuat) t.setLocalRotation(r->quat);
            else t.setLocalEulerAngles(r->euler);
        }
        if (auto s = first(&ObjectDoc::scale)) t.setLocalScale(*s);

        // Each template level has its own paths, rooted at this object.
        Scope* s = &scope;
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            s = &newScope();
            s->root = obj;
        }
        for (const ComponentDoc& cd : def.components) {
            Component* c = obj->addComponent(cd.type->create());
            if (!cd.enabled) c->setEnabled(false);
            for (const auto& v : cd.plain) plain_.push_back({c, &v.set, s});
            for (const auto& v : cd.references) references_.push_back({c, &v.set, s});
        }
        for (const ObjectDoc& child : def.children) make(child, obj, *s);
        return obj;
    }

    void applyFields() {
        for (auto& p : plain_) (*p.set)(*p.component, *p.scope);
        for (auto& p : references_) (*p.set)(*p.component, *p.scope);
    }

private:
    struct Pending {
        Component* component;
        const FieldSetter* set;
        Scope* scope;
    };
    Runtime& world_;
    SceneId scene_;
    std::deque<Scope> scopes_;  // deque: scopes stay put while more are made
    std::vector<Pending> plain_;
    std::vector<Pending> references_;
};

}  // namespace

std::vector<GameObject*> buildScene(Runtime& world, const SceneDocument& doc, SceneId scene) {
    Builder b(world, scene);
    Scope& top = b.newScope();
    for (const ObjectDoc& r : doc.roots) top.roots.push_back(b.make(r, nullptr, top));
    b.applyFields();
    return top.roots;
}

GameObject* buildTemplate(Runtime& world, const TemplateDocument& doc, GameObject* parent, SceneId scene) {
    Builder b(world, scene);
    Scope& top = b.newScope();
    // Built as an instance of itself, so its paths get a scope rooted at its
    // root just as for an instance placed inside a file.
    ObjectDoc instance;
    instance.instanceOf = std::shared_ptr<const TemplateDocument>(std::shared_ptr<const TemplateDocument>{}, &doc);
    GameObject* root = b.make(instance, parent, top);
    b.applyFields();
    return root;
}

}  // namespace engine
