#pragma once
// Scene and template files as read and checked: every name, type, field value
// and reference is known good, so building one into a world cannot fail on
// the file. Nothing in here points into a world.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/type_registry.hpp"

namespace engine {

struct TemplateDocument;

struct RotationDoc {
    bool isQuat = false;
    glm::vec3 euler{0.0f};              // degrees, applied through Transform::setLocalEulerAngles
    glm::quat quat{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ComponentDoc {
    struct Value {
        const FieldInfo* field = nullptr;
        FieldSetter set;
    };
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<Value> plain;       // set right after the file's objects exist
    std::vector<Value> references;  // set once every object of the file exists
};

struct ObjectDoc {
    std::string name;  // for an instance: the override, or empty for the template's own
    std::string tag = "Untagged";
    int layer = 0;
    // Unset means the default (or, for an instance, the template's own value).
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<RotationDoc> rotation;
    std::optional<glm::vec3> scale;
    std::vector<ComponentDoc> components;
    std::vector<ObjectDoc> children;
    // Set for {"template": ...}: the template's root stands here.
    std::shared_ptr<const TemplateDocument> instanceOf;
    std::string templatePath;  // as authored

    // What the object is made of once instances are looked through.
    const ObjectDoc& definition() const;
    const std::string& effectiveName() const;
};

struct TemplateDocument {
    std::string file;    // as authored, relative to the data root
    ObjectDoc root;
    int depth = 1;       // deepest object, the root being 1, templates inside counted
};

struct SceneDocument {
    std::string file;    // as authored, relative to the data root
    std::string name;
    std::vector<ObjectDoc> roots;
};

inline const ObjectDoc& ObjectDoc::definition() const {
    const ObjectDoc* o = this;
    while (o->instanceOf) o = &o->instanceOf->root;
    return *o;
}

inline const std::string& ObjectDoc::effectiveName() const {
    const ObjectDoc* o = this;
    while (o->name.empty() && o->instanceOf) o = &o->instanceOf->root;
    return o->name;
}

}  // namespace engine
