#pragma once
// How each field type is read from a scene file, set on a component, read back
// as JSON and copied onto a cloned component. Reading happens before anything
// exists in the world (a file is checked whole first), so a reader turns JSON
// into a checked value ("Parsed") and the builder applies it later; fields that
// name other objects are applied only once every object of the file exists.
//
// Supported: bool, int, float, double, std::string, registered enums, glm::vec2,
// vec3, vec4, quat, Color, SpriteRef, TemplateRef, Handle<GameObject>,
// Handle<T> for a component type T, std::vector of any of these, and event
// lists (EventList, BasicEventList<Arg>).

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/journal.hpp"
#include "engine/core/result.hpp"
#include "engine/core/sprite.hpp"
#include "engine/scene/method_binding.hpp"
#include "engine/scene/template_ref.hpp"

namespace engine {

class TypeRegistry;
class TypeInfo;
class SceneAssets;

// A short description of a JSON value for messages: "two" in quotes, numbers
// as written, "an object", "an array", "null".
std::string describeJson(const nlohmann::json& j);
// The readable C++ name of a type ("game::WinPanel").
std::string cppTypeName(std::type_index type);

// What a field reader can see while a file is read.
class ParseContext {
public:
    ParseContext(const TypeRegistry& t, SceneAssets& a) : types(t), assets(a) {}
    virtual ~ParseContext() = default;

    const TypeRegistry& types;
    SceneAssets& assets;
    // Where inside the field a reader failed ("[2]", "[0].method"); readers of
    // lists and records append to it and leave it set on failure.
    std::string at;

    // The registered types of the components of the object an authored path
    // names in this file, or nullopt when no such object is in it.
    virtual std::optional<std::vector<const TypeInfo*>> objectAt(std::string_view path) const = 0;
    // A template file, read and checked (or only named, while that template is
    // itself being read).
    virtual Result<TemplateRef> templateAt(std::string_view path) = 0;
    // How messages say where a missing object was looked for: "in this
    // scene" or "in this template".
    virtual std::string_view scopeWords() const = 0;
};

// What applying a checked value can see: the objects built from the same file.
class BuildContext {
public:
    virtual ~BuildContext() = default;
    virtual GameObject* objectAt(std::string_view path) const = 0;
    virtual const TypeRegistry& types() const = 0;
};

// Maps objects and components of a copied tree to their copies; anything
// outside the tree maps to itself.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual GameObject* map(GameObject* original) const = 0;
    virtual Component* map(Component* original) const = 0;
};

template <class V>
struct FieldCodec;  // one specialization per supported field type

// Values that need nothing but themselves.
template <class V>
struct PlainCodec {
    using Parsed = V;
    static constexpr bool kReference = false;
    static void apply(V& field, const Parsed& p, BuildContext&) { field = p; }
    static void copy(V& dst, const V& src, const CopyContext&) { dst = src; }
};

#define ENGINE_PLAIN_CODEC(TYPE)                                                    \
    template <>                                                                     \
    struct FieldCodec<TYPE> : PlainCodec<TYPE> {                                    \
        static Status parse(const nlohmann::json& j, TYPE& out, ParseContext& ctx); \
        static ojson dump(const TYPE& v, const TypeRegistry& types);                \
    };
ENGINE_PLAIN_CODEC(bool)
ENGINE_PLAIN_CODEC(int)
ENGINE_PLAIN_CODEC(float)
ENGINE_PLAIN_CODEC(double)
ENGINE_PLAIN_CODEC(std::string)
ENGINE_PLAIN_CODEC(glm::vec2)
ENGINE_PLAIN_CODEC(glm::vec3)
ENGINE_PLAIN_CODEC(glm::vec4)
ENGINE_PLAIN_CODEC(glm::quat)  // euler degrees [x, y, z] or {"quat": [x, y, z, w]}
ENGINE_PLAIN_CODEC(Color)      // [r, g, b] or [r, g, b, a]
ENGINE_PLAIN_CODEC(SpriteRef)  // an asset path under the data root, or null
ENGINE_PLAIN_CODEC(TemplateRef)
#undef ENGINE_PLAIN_CODEC

namespace detail {
Status parseEnum(const nlohmann::json& j, std::type_index type, const TypeRegistry& types, long long& out);
ojson dumpEnum(long long v, std::type_index type, const TypeRegistry& types);

// `path` stays empty for null.
Status parseObjectRef(const nlohmann::json& j, std::optional<std::string>& path, ParseContext& ctx);
Status parseComponentRef(const nlohmann::json& j, std::optional<std::string>& path, std::string& component,
                         std::type_index wanted, ParseContext& ctx);
ojson dumpObjectRef(const GameObject* o);
ojson dumpComponentRef(const Component* c, const TypeRegistry& types);

// An authored event call as read from a file, before its target is resolved.
struct CallDescription {
    std::string target;
    std::string component;
    std::string method;
    std::optional<nlohmann::json> argument;
    bool dynamic = false;
};
// `eventArgs` is how many arguments the event passes (0 or 1); `eventArg` the
// kind of that argument when known (ParamKind::None: unknown, not checked).
Status parseEventCalls(const nlohmann::json& j, std::vector<CallDescription>& out, ParseContext& ctx, int eventArgs,
                       ParamKind eventArg);
void applyEventCalls(std::vector<PersistentCall>& out, const std::vector<CallDescription>& specs, BuildContext& ctx);
ojson dumpEventCalls(const std::vector<PersistentCall>& calls);
void copyEventCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src, const CopyContext& ctx);

template <class A>
constexpr ParamKind eventArgKind() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ParamKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ParamKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ParamKind::Float;
    else if constexpr (std::is_same_v<D, double>) return ParamKind::Double;
    else if constexpr (std::is_same_v<D, std::string>) return ParamKind::String;
    else if constexpr (std::is_same_v<D, GameObject*>) return ParamKind::Object;
    else return ParamKind::None;
}
}  // namespace detail

// Registered enums: a name from the enum's table, or its integer value.
template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> : PlainCodec<E> {
    static Status parse(const nlohmann::json& j, E& out, ParseContext& ctx) {
        long long v = 0;
        Status s = detail::parseEnum(j, typeid(E), ctx.types, v);
        if (s) out = static_cast<E>(v);
        return s;
    }
    static ojson dump(const E& v, const TypeRegistry& types) {
        return detail::dumpEnum(static_cast<long long>(v), typeid(E), types);
    }
};

// An object of the same file, by path ("Canvas/Splash"; "." is a template's root).
template <>
struct FieldCodec<Handle<GameObject>> {
    struct Parsed {
        std::optional<std::string> path;
    };
    static constexpr bool kReference = true;
    static Status parse(const nlohmann::json& j, Parsed& out, ParseContext& ctx) {
        return detail::parseObjectRef(j, out.path, ctx);
    }
    static void apply(Handle<GameObject>& field, const Parsed& p, BuildContext& ctx) {
        field = p.path ? Handle<GameObject>(ctx.objectAt(*p.path)) : Handle<GameObject>();
    }
    static ojson dump(const Handle<GameObject>& v, const TypeRegistry&) { return detail::dumpObjectRef(v.get()); }
    static void copy(Handle<GameObject>& dst, const Handle<GameObject>& src, const CopyContext& ctx) {
        dst = Handle<GameObject>(ctx.map(src.get()));
    }
};

// A component of an object of the same file: the object's path (its first
// component of type T), or {"object": path, "component": "TypeName"}.
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldCodec<Handle<T>> {
    struct Parsed {
        std::optional<std::string> path;
        std::string component;
    };
    static constexpr bool kReference = true;
    static Status parse(const nlohmann::json& j, Parsed& out, ParseContext& ctx) {
        return detail::parseComponentRef(j, out.path, out.component, typeid(T), ctx);
    }
    static void apply(Handle<T>& field, const Parsed& p, BuildContext& ctx) {
        field = Handle<T>();
        if (!p.path) return;
        GameObject* o = ctx.objectAt(*p.path);
        if (!o) return;
        T* c = p.component.empty() ? o->getComponent<T>()
                                   : dynamic_cast<T*>(detail::findNamedComponent(ctx.types(), *o, p.component));
        field = Handle<T>(c);
    }
    static ojson dump(const Handle<T>& v, const TypeRegistry& types) { return detail::dumpComponentRef(v.get(), types); }
    static void copy(Handle<T>& dst, const Handle<T>& src, const CopyContext& ctx) {
        Component* c = src.get();
        dst = Handle<T>(c ? dynamic_cast<T*>(ctx.map(c)) : nullptr);
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    using Inner = FieldCodec<E>;
    using Parsed = std::vector<typename Inner::Parsed>;
    static constexpr bool kReference = Inner::kReference;

    static Status parse(const nlohmann::json& j, Parsed& out, ParseContext& ctx) {
        if (!j.is_array()) return Error{"expected an array, got " + describeJson(j)};
        out.clear();
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string before = ctx.at;
            // Appended piecewise: "[" + to_string + "]" trips a false g++ 12 -Wrestrict at -O2.
            ctx.at += '[';
            ctx.at += std::to_string(i);
            ctx.at += ']';
            typename Inner::Parsed p{};
            Status s = Inner::parse(j[i], p, ctx);
            if (!s) return s;
            ctx.at = std::move(before);
            out.push_back(std::move(p));
        }
        return Status::success();
    }
    static void apply(std::vector<E>& field, const Parsed& p, BuildContext& ctx) {
        field.clear();
        field.reserve(p.size());
        for (const auto& e : p) {
            E v{};
            Inner::apply(v, e, ctx);
            field.push_back(std::move(v));
        }
    }
    static ojson dump(const std::vector<E>& v, const TypeRegistry& types) {
        ojson out = ojson::array();
        for (const auto& e : v) out.push_back(Inner::dump(e, types));
        return out;
    }
    static void copy(std::vector<E>& dst, const std::vector<E>& src, const CopyContext& ctx) {
        dst.clear();
        dst.reserve(src.size());
        for (const auto& e : src) {
            E v{};
            Inner::copy(v, e, ctx);
            dst.push_back(std::move(v));
        }
    }
};

// Persistent calls:
//   [{"target": "Canvas/WinPanel", "component": "WinPanel", "method": "Show"},
//    {"target": "...", "component": "...", "method": "SetLevel", "arg": 3},
//    {"target": "...", "component": "...", "method": "OnHit", "dynamic": true}]
// Run-time listeners are neither read nor copied.
template <class... Args>
struct FieldCodec<BasicEventList<Args...>> {
    using List = BasicEventList<Args...>;
    using Parsed = std::vector<detail::CallDescription>;
    static constexpr bool kReference = true;

    static constexpr ParamKind argKind() {
        if constexpr (sizeof...(Args) == 1) return (detail::eventArgKind<Args>(), ...);
        else return ParamKind::None;
    }
    static Status parse(const nlohmann::json& j, Parsed& out, ParseContext& ctx) {
        return detail::parseEventCalls(j, out, ctx, static_cast<int>(sizeof...(Args)), argKind());
    }
    static void apply(List& field, const Parsed& p, BuildContext& ctx) {
        detail::applyEventCalls(field.persistent, p, ctx);
    }
    static ojson dump(const List& v, const TypeRegistry&) { return detail::dumpEventCalls(v.persistent); }
    static void copy(List& dst, const List& src, const CopyContext& ctx) {
        detail::copyEventCalls(dst.persistent, src.persistent, ctx);
    }
};

}  // namespace engine
