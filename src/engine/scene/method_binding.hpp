#pragma once
// Calling component methods by name with JSON arguments: what event lists,
// Invoke("Method", delay) and QA scripts use. A method of 0 or 1 parameter binds
// straight from its member-function pointer; the parameter may be bool, int,
// float, double, std::string, GameObject*, Handle<GameObject>, or a pointer or
// handle to a component type.
//
// Argument forms in JSON: numbers, booleans and strings as such; an object as
// its path from a root ("Canvas/WinPanel") or as an event's own argument
// ({"object": path, "instance": id}, made by detail::toEventArgument); a
// component as its object's path, or {"object": path, "component": "Name"}.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/result.hpp"

namespace engine {

class TypeRegistry;

enum class ParamKind { None, Bool, Int, Float, Double, String, Object, Component };

std::string_view paramKindName(ParamKind k);  // "int", "GameObject", ...
// Whether an event passing `given` can feed a parameter of kind `wanted`
// (numbers convert among themselves, an object feeds a component parameter).
bool paramAccepts(ParamKind wanted, ParamKind given);

namespace detail {

// Checks a static argument written in a file; nothing is looked up yet.
Status checkArgument(ParamKind kind, const nlohmann::json& j);

Result<bool> decodeBool(const nlohmann::json& j);
Result<int> decodeInt(const nlohmann::json& j);
Result<double> decodeNumber(const nlohmann::json& j);
Result<std::string> decodeString(const nlohmann::json& j);
// Null decodes to nullptr; a path or event argument must name a live object.
Result<GameObject*> decodeObject(const nlohmann::json& j, Runtime& world);
// The object of a component argument; `componentName` receives the type named
// in it, or stays empty when only an object was given (the caller then asks
// the object for a component of the parameter's own C++ type).
Result<GameObject*> decodeComponentOwner(const nlohmann::json& j, Runtime& world, std::string& componentName);
Component* findNamedComponent(const TypeRegistry& types, const GameObject& o, std::string_view name);

template <class A>
struct ArgTraits;  // one specialization per supported parameter type (decayed)

template <>
struct ArgTraits<bool> {
    static constexpr ParamKind kind = ParamKind::Bool;
    static Result<bool> decode(const nlohmann::json& j, Component&, const TypeRegistry&) { return decodeBool(j); }
};
template <>
struct ArgTraits<int> {
    static constexpr ParamKind kind = ParamKind::Int;
    static Result<int> decode(const nlohmann::json& j, Component&, const TypeRegistry&) { return decodeInt(j); }
};
template <>
struct ArgTraits<float> {
    static constexpr ParamKind kind = ParamKind::Float;
    static Result<float> decode(const nlohmann::json& j, Component&, const TypeRegistry&) {
        auto r = decodeNumber(j);
        if (!r) return r.error();
        return static_cast<float>(r.value());
    }
};
template <>
struct ArgTraits<double> {
    static constexpr ParamKind kind = ParamKind::Double;
    static Result<double> decode(const nlohmann::json& j, Component&, const TypeRegistry&) { return decodeNumber(j); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ParamKind kind = ParamKind::String;
    static Result<std::string> decode(const nlohmann::json& j, Component&, const TypeRegistry&) { return decodeString(j); }
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ParamKind kind = ParamKind::Object;
    static Result<GameObject*> decode(const nlohmann::json& j, Component& self, const TypeRegistry&) {
        return decodeObject(j, self.runtime());
    }
};
template <>
struct ArgTraits<Handle<GameObject>> {
    static constexpr ParamKind kind = ParamKind::Object;
    static Result<Handle<GameObject>> decode(const nlohmann::json& j, Component& self, const TypeRegistry&) {
        auto r = decodeObject(j, self.runtime());
        if (!r) return r.error();
        return Handle<GameObject>(r.value());
    }
};
template <class U>
    requires std::is_base_of_v<Component, U>
struct ArgTraits<U*> {
    static constexpr ParamKind kind = ParamKind::Component;
    static Result<U*> decode(const nlohmann::json& j, Component& self, const TypeRegistry& types) {
        std::string name;
        auto owner = decodeComponentOwner(j, self.runtime(), name);
        if (!owner) return owner.error();
        GameObject* o = owner.value();
        if (!o) return static_cast<U*>(nullptr);
        U* found = name.empty() ? o->getComponent<U>() : dynamic_cast<U*>(findNamedComponent(types, *o, name));
        if (!found) return Error{"object \"" + o->path() + "\" has no such component" + (name.empty() ? std::string() : " \"" + name + "\"")};
        return found;
    }
};
template <class U>
    requires std::is_base_of_v<Component, U>
struct ArgTraits<Handle<U>> {
    static constexpr ParamKind kind = ParamKind::Component;
    static Result<Handle<U>> decode(const nlohmann::json& j, Component& self, const TypeRegistry& types) {
        auto r = ArgTraits<U*>::decode(j, self, types);
        if (!r) return r.error();
        return Handle<U>(r.value());
    }
};

// Parts of a member-function pointer type.
template <class M>
struct MemberFn;
#define ENGINE_MEMBER_FN(QUAL)                                   \
    template <class C, class R, class... A>                      \
    struct MemberFn<R (C::*)(A...) QUAL> {                       \
        using Class = C;                                         \
        using Ret = R;                                           \
        using Args = std::tuple<A...>;                           \
        static constexpr std::size_t arity = sizeof...(A);       \
    };
ENGINE_MEMBER_FN()
ENGINE_MEMBER_FN(const)
ENGINE_MEMBER_FN(noexcept)
ENGINE_MEMBER_FN(const noexcept)
#undef ENGINE_MEMBER_FN

template <class R, class F>
Status callReturning(F&& f) {
    if constexpr (std::is_same_v<R, Status>) {
        return f();
    } else if constexpr (std::is_void_v<R>) {
        f();
        return Status::success();
    } else {
        (void)f();  // a method's own return value has no reader here
        return Status::success();
    }
}

}  // namespace detail

// One callable method of a registered type.
struct MethodBinding {
    std::string name;
    int arity = -1;                      // -1: a custom callable that checks its own arguments
    ParamKind param = ParamKind::None;   // for arity 1
    // `args` is a JSON array of exactly `arity` entries (checked by the caller).
    std::function<Status(Component& self, const nlohmann::json& args, const TypeRegistry& types)> call;
};

namespace detail {

template <class T, class M>
MethodBinding bindMember(std::string name, M fn) {
    using Tr = MemberFn<M>;
    static_assert(std::is_base_of_v<typename Tr::Class, T>, "the method must belong to the type or one of its bases");
    static_assert(Tr::arity <= 1, "bind methods of more parameters with a custom callable: .method(name, [](T&, const json& args) -> Status {...})");
    MethodBinding m;
    m.name = std::move(name);
    m.arity = static_cast<int>(Tr::arity);
    if constexpr (Tr::arity == 0) {
        m.call = [fn](Component& c, const nlohmann::json&, const TypeRegistry&) -> Status {
            T* self = dynamic_cast<T*>(&c);
            if (!self) return Error{"the component is not of the method's type"};
            return callReturning<typename Tr::Ret>([&] { return (self->*fn)(); });
        };
    } else {
        using A = std::remove_cvref_t<std::tuple_element_t<0, typename Tr::Args>>;
        static_assert(requires { ArgTraits<A>::kind; },
                      "this parameter type cannot come from JSON: take bool, int, float, double, std::string, "
                      "GameObject*, Handle<GameObject> or a component pointer or handle, or bind a custom callable");
        m.param = ArgTraits<A>::kind;
        m.call = [fn](Component& c, const nlohmann::json& args, const TypeRegistry& types) -> Status {
            T* self = dynamic_cast<T*>(&c);
            if (!self) return Error{"the component is not of the method's type"};
            auto v = ArgTraits<A>::decode(args.at(0), c, types);
            if (!v) return Error{"argument 1: " + v.error().message};
            return callReturning<typename Tr::Ret>([&] { return (self->*fn)(std::move(v.value())); });
        };
    }
    return m;
}

}  // namespace detail

}  // namespace engine
