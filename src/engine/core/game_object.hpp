#pragma once
// A scene object: name, tag, layer, activation, a transform, a parent and
// children, and components. Objects are created and destroyed through the
// Runtime (the world); destruction is deferred to the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Runtime;
class World;

using SceneId = int;
inline constexpr SceneId kKeptScene = -1;  // objects kept across scene loads

class GameObject final : public Object {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    Runtime& runtime() const { return runtime_; }
    World& world() const;  // defined by the world floor; include engine/world/world.hpp
    Handle<GameObject> handle() { return Handle<GameObject>(this); }
    // Unique among the objects its world ever made (never reused), so a kept
    // reference by id cannot reach a later object that took this one's memory.
    long long instanceId() const { return serial_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool destroyed() const { return destroyRequested_; }
    bool dead() const { return dead_; }  // destruction callbacks ran; freed at the end of the frame

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* root();
    // A child by path of names below this object ("Panel/Button"; rules in object_path.hpp).
    GameObject* findChild(std::string_view path) const;
    // Slash-separated names from the root ("Canvas/Panel/Button").
    std::string path() const;
    SceneId scene() const { return scene_; }

    template <class T, class... Args>
        requires std::is_base_of_v<Component, T>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first; inactive objects are
    // skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }
    Component* attach(std::unique_ptr<Component> c);
    void refreshHierarchyActive(bool parentActive);
    // Tells each component whether this object is live (active, not being built).
    void syncComponents();

    Runtime& runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool building_ = false;        // being built by a scene or template load: no callbacks yet
    bool destroyRequested_ = false;
    bool dead_ = false;            // destruction callbacks ran; freed at the end of the frame
    SceneId scene_ = 0;
    long long serial_ = 0;         // creation order; the instance id
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
