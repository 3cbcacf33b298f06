/*
 * Owns an object's components and keeps its place in the tree, together with the activity that
 * follows from both. An object is active in the hierarchy when it and its ancestors are switched
 * on; that result is cached here and copied into each component's ownerLive_. Changes of activity
 * or parent first refresh the whole subtree, then tell the runtime. While building_ is set, awake
 * and these notifications are held back.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/object_path.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first so that a component's destructor still sees its object.
    while (!components_.empty()) components_.pop_back();
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before registration and awake, since both may reach the object through
    // the component.
    raw->owner_ = this;
    raw->ownerLive_ = activeInHierarchy_ && !building_;
    components_.push_back(std::move(c));
    runtime_.registerComponent(raw);
    if (!building_ && activeInHierarchy_) {
        raw->awoken_ = true;
        runtime_.guarded(raw, "awake", [raw] { raw->awake(); });
        // Checked again because awake itself may have disabled or destroyed the component, or
        // deactivated its object.
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyRequested_) runtime_.callEnable(raw);
    }
    return raw;
}

void GameObject::setActive(bool on) {
    if (on == activeSelf_) return;
    activeSelf_ = on;
    if (building_) return;
    // Kept from before the refresh, because the runtime is handed the old state to compare with.
    bool was = activeInHierarchy_;
    refreshHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
    runtime_.onActiveChanged(this, was);
}

void GameObject::refreshHierarchyActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    syncComponents();
    // Children combine this with their own switch, so one that was switched off itself stays
    // inactive when its parent comes back.
    for (auto* ch : children_) ch->refreshHierarchyActive(activeInHierarchy_);
}

void GameObject::syncComponents() {
    const bool live = activeInHierarchy_ && !building_;
    for (auto& c : components_) c->ownerLive_ = live;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before the links change, as afterwards they would be worked out
    // under the new parent.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Children live in their parent's scene.
        std::vector<GameObject*> stack{this};
        // The whole subtree changes scene with its top object. Detaching to no parent skips this
        // and keeps the current scene.
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->scene_ = parent_->scene_;
            for (auto* ch : o->children_) stack.push_back(ch);
        }
    }
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scaled 2 becomes local scale 3. On an axis where the
        // parent's scale is zero, the world value is used to avoid dividing by zero.
        transform_.setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    if (building_) return;
    bool was = activeInHierarchy_;
    refreshHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) runtime_.onActiveChanged(this, was);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::findChild(std::string_view path) const { return findBelow(*this, path); }

std::string GameObject::path() const {
    std::string p = name_;
    // Walks upwards and prepends each name, giving root/child/this.
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

}  // namespace engine
