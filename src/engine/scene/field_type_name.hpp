/*
 * Maps a C++ field type to a display name at compile time, by template specialization. Exact types
 * get fixed names, handles and event lists are matched by their template, and vectors build their
 * name from that of their element. Whatever matches none of these falls back to the primary
 * template.
 */
#pragma once
// The name a field's C++ type goes by in listings (`parkour --list-types`):
// "int", "string", "list of float", "GameObject", "event list", ...

#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/sprite.hpp"
#include "engine/scene/template_ref.hpp"

namespace engine::detail {

// The fallback separates enums from the rest, so an unlisted type such as long long is listed as
// "value".
template <class V>
struct FieldTypeName {
    static std::string get() {
        if constexpr (std::is_enum_v<V>) return "enum";
        else return "value";
    }
};

// Makes a full specialization, which wins over the partial ones below: Handle<GameObject> is
// "GameObject", while other handles are "component".
#define ENGINE_FIELD_TYPE_NAME(TYPE, NAME) \
    template <>                            \
    struct FieldTypeName<TYPE> {           \
        static std::string get() { return NAME; } \
    };
ENGINE_FIELD_TYPE_NAME(bool, "bool")
ENGINE_FIELD_TYPE_NAME(int, "int")
ENGINE_FIELD_TYPE_NAME(float, "float")
ENGINE_FIELD_TYPE_NAME(double, "double")
ENGINE_FIELD_TYPE_NAME(std::string, "string")
ENGINE_FIELD_TYPE_NAME(glm::vec2, "vec2")
ENGINE_FIELD_TYPE_NAME(glm::vec3, "vec3")
ENGINE_FIELD_TYPE_NAME(glm::vec4, "vec4")
ENGINE_FIELD_TYPE_NAME(glm::quat, "rotation")
ENGINE_FIELD_TYPE_NAME(Color, "color")
ENGINE_FIELD_TYPE_NAME(SpriteRef, "sprite")
ENGINE_FIELD_TYPE_NAME(TemplateRef, "template")
ENGINE_FIELD_TYPE_NAME(Handle<GameObject>, "GameObject")
#undef ENGINE_FIELD_TYPE_NAME

template <class T>
struct FieldTypeName<Handle<T>> {
    static std::string get() { return "component"; }
};
template <class E>
struct FieldTypeName<std::vector<E>> {
    // Nested lists recurse, giving "list of list of float" for a vector of float vectors.
    static std::string get() { return "list of " + FieldTypeName<E>::get(); }
};
template <class... Args>
struct FieldTypeName<BasicEventList<Args...>> {
    static std::string get() { return "event list"; }
};

}  // namespace engine::detail
