#pragma once
// The world's table of component types (TypeRegistry::of(world)): a name for each C++
// component type, a factory, the fields a scene file may set (readable back as
// JSON), the methods event lists and Invoke may call by name, and an optional
// registered base class, so a field or event that asks for the base accepts
// the derived type and the derived type inherits the base's fields and methods.
//
//   types.component<LoadSceneManager>("LoadSceneManager")
//       .field("delay", &LoadSceneManager::delay)
//       .field("sceneName", &LoadSceneManager::sceneName)
//       .method("LoadScene", &LoadSceneManager::LoadScene);
//   types.component<WinPanel>("WinPanel").base<UiPanel>().method("Show", &WinPanel::Show);
//   types.component<Text>("Text").property("text", &Text::text, &Text::setText);
//   types.component<Door>("Door").method("Open", [](Door& d, const nlohmann::json& args) -> Status {...});
//   types.enumeration<Axis>("Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
//
// Registration order does not matter (a base may be registered after the
// types derived from it). Registering a name twice for different C++ types,
// or a field named "type" or "enabled" (the keys of a component entry), is a
// programming error and throws std::logic_error.
//
// The registry also keeps the world's scene assets (data root, read templates
// and sprites), as it is the scene layer's one per-world object.

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/journal.hpp"
#include "engine/core/result.hpp"
#include "engine/core/type_catalog.hpp"
#include "engine/scene/field_codec.hpp"
#include "engine/scene/field_type_name.hpp"
#include "engine/scene/method_binding.hpp"

namespace engine {

class GameObject;
class Runtime;
class SceneAssets;
class TypeRegistry;

// Applies one checked field value to a freshly built component.
using FieldSetter = std::function<void(Component&, BuildContext&)>;

// One registered field.
// The values a numeric field accepts, bounds included.
struct NumberRange {
    double min, max;
    // "between 0 and 1"
    std::string words() const;
};

struct FieldInfo {
    std::string name;
    std::string typeName;  // "int", "list of string", ... for listings
    bool reference = false;  // names other objects: applied once every object of the file exists
    // Every number in the field's value (each part of a colour or vector) must
    // lie in it; checked before the field's own reader runs.
    std::optional<NumberRange> range;
    std::function<Result<FieldSetter>(const nlohmann::json&, ParseContext&)> parse;
    std::function<ojson(const Component&, const TypeRegistry&)> dump;
    std::function<void(Component& dst, const Component& src, const CopyContext&)> copy;
};

struct EnumTable {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
};

// One registered component type.
class TypeInfo {
public:
    TypeInfo(const TypeRegistry& owner, std::string name, std::type_index type)
        : owner_(owner), name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    // The registered base, or nullptr (none declared, or not registered yet).
    const TypeInfo* base() const;
    bool canCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
    // The C++ check: `c` is of this type or of a type derived from it.
    bool isInstance(const Component& c) const { return isInstance_ && isInstance_(c); }
    // The declared check, for files (no instance exists yet): this type is
    // `other`, or declares it as a base, directly or further up.
    bool derivesFrom(const TypeInfo& other) const { return derivesFrom(other.type_); }
    bool derivesFrom(std::type_index other) const;

    // A field or method of this type or of its bases (the most derived wins).
    const FieldInfo* field(std::string_view name) const;
    const MethodBinding* method(std::string_view name) const;
    // Every field, bases' first, each name once.
    std::vector<const FieldInfo*> allFields() const;
    // Every method, bases' first, each name once.
    std::vector<const MethodBinding*> allMethods() const;
    const std::deque<FieldInfo>& ownFields() const { return fields_; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    const TypeRegistry& owner_;
    std::string name_;
    std::type_index type_;
    std::optional<std::type_index> baseType_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::function<bool(const Component&)> isInstance_;
    std::deque<FieldInfo> fields_;  // deque: pointers stay valid while registration goes on
    std::deque<MethodBinding> methods_;
};

namespace detail {

template <class T, class V, class C>
struct MemberAccess {
    V C::*member;
    template <class Fn>
    void modify(T& o, Fn&& fn) const { fn(o.*member); }
    const V& get(const T& o) const { return o.*member; }
};

template <class T, class V, class G, class S>
struct PropertyAccess {
    G getter;
    S setter;
    template <class Fn>
    void modify(T& o, Fn&& fn) const {
        V v = (o.*getter)();
        fn(v);
        (o.*setter)(std::move(v));
    }
    V get(const T& o) const { return (o.*getter)(); }
};

template <class V>
concept SceneField = requires { typename FieldCodec<V>::Parsed; };

// Every number in `j` (itself, or inside arrays) within `r`; on failure
// ctx.at says which element ("[3]").
Status checkRange(const nlohmann::json& j, const NumberRange& r, ParseContext& ctx);

// Event lists learn which component and field hold them, for their messages.
template <class V>
void nameField(V&, Component&, const std::string&) {}
template <class... A>
void nameField(BasicEventList<A...>& list, Component& owner, const std::string& field) {
    list.setOwner(owner, field);
}

template <class T, class V, class Access>
FieldInfo makeField(std::string name, Access access) {
    static_assert(SceneField<V>, "no scene reader for this field type: see engine/scene/field_codec.hpp for the supported ones");
    using Codec = FieldCodec<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTypeName<V>::get();
    f.reference = Codec::kReference;
    f.parse = [access, field = f.name](const nlohmann::json& j, ParseContext& ctx) -> Result<FieldSetter> {
        typename Codec::Parsed p{};
        Status s = Codec::parse(j, p, ctx);
        if (!s) return s.error();
        return FieldSetter([access, field, p = std::move(p)](Component& c, BuildContext& b) {
            if (T* o = dynamic_cast<T*>(&c))
                access.modify(*o, [&](V& v) {
                    Codec::apply(v, p, b);
                    nameField(v, c, field);
                });
        });
    };
    f.dump = [access](const Component& c, const TypeRegistry& types) -> ojson {
        const T* o = dynamic_cast<const T*>(&c);
        return o ? ojson(Codec::dump(access.get(*o), types)) : ojson();
    };
    f.copy = [access, field = f.name](Component& dst, const Component& src, const CopyContext& ctx) {
        T* d = dynamic_cast<T*>(&dst);
        const T* s = dynamic_cast<const T*>(&src);
        if (!d || !s) return;
        const auto& from = access.get(*s);
        access.modify(*d, [&](V& v) {
            Codec::copy(v, from, ctx);
            nameField(v, dst, field);
        });
    };
    return f;
}

}  // namespace detail

// Returned by TypeRegistry::component<T>(name); each call adds to the type.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry&, TypeInfo& info) : info_(info) {}

    // A data member of T (or of one of its C++ bases).
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, V C::*member) {
        checkFieldName(name);
        info_.fields_.push_back(detail::makeField<T, V>(std::move(name), detail::MemberAccess<T, V, C>{member}));
        return *this;
    }

    // The range of the field declared last: files with a number outside it are
    // refused, naming the object, component and field.
    TypeBuilder& range(double min, double max) {
        if (info_.fields_.empty() || !(min <= max))
            throw std::logic_error("component " + info_.name() + ": range() needs a field before it and min <= max");
        FieldInfo& f = info_.fields_.back();
        f.range = NumberRange{min, max};
        f.parse = [read = std::move(f.parse), r = *f.range](const nlohmann::json& j,
                                                            ParseContext& ctx) -> Result<FieldSetter> {
            if (Status s = detail::checkRange(j, r, ctx); !s) return s.error();
            return read(j, ctx);
        };
        return *this;
    }

    // A value read through a getter and written through a setter (for types
    // that must react when the value changes).
    template <class G, class S>
        requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<S>
    TypeBuilder& property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<typename detail::MemberFn<G>::Ret>;
        static_assert(detail::MemberFn<G>::arity == 0, "a getter takes no argument");
        static_assert(detail::MemberFn<S>::arity == 1, "a setter takes one argument");
        checkFieldName(name);
        info_.fields_.push_back(
            detail::makeField<T, V>(std::move(name), detail::PropertyAccess<T, V, G, S>{getter, setter}));
        return *this;
    }

    // A value only read, through a getter: QA dumps and conditions see it
    // (a character's "grounded", a checkpoint index), files may not set it
    // and copies leave it to the copy's own state.
    template <class G>
        requires std::is_member_function_pointer_v<G>
    TypeBuilder& readOnly(std::string name, G getter) {
        using V = std::remove_cvref_t<typename detail::MemberFn<G>::Ret>;
        static_assert(detail::MemberFn<G>::arity == 0, "a getter takes no argument");
        static_assert(detail::SceneField<V>, "no scene codec for this value type: see engine/scene/field_codec.hpp");
        checkFieldName(name);
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = detail::FieldTypeName<V>::get() + " (read-only)";
        f.parse = [](const nlohmann::json&, ParseContext&) -> Result<FieldSetter> {
            return Error{"is read-only: the component works it out itself"};
        };
        f.dump = [getter](const Component& c, const TypeRegistry& types) -> ojson {
            const T* o = dynamic_cast<const T*>(&c);
            return o ? ojson(FieldCodec<V>::dump((o->*getter)(), types)) : ojson();
        };
        f.copy = [](Component&, const Component&, const CopyContext&) {};
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // A method of 0 or 1 parameter, bound from its member-function pointer.
    template <class M>
        requires std::is_member_function_pointer_v<M>
    TypeBuilder& method(std::string name, M fn) {
        addMethod(detail::bindMember<T>(std::move(name), fn));
        return *this;
    }

    // A method with its own argument handling: fn(T& self, const json& args) -> Status,
    // where args is the JSON array of arguments.
    template <class F>
        requires(!std::is_member_function_pointer_v<F>) &&
                std::is_invocable_r_v<Status, F, T&, const nlohmann::json&>
    TypeBuilder& method(std::string name, F fn) {
        MethodBinding m;
        m.name = std::move(name);
        m.arity = -1;
        m.call = [fn = std::move(fn)](Component& c, const nlohmann::json& args, const TypeRegistry&) -> Status {
            T* self = dynamic_cast<T*>(&c);
            if (!self) return Error{"the component is not of the method's type"};
            return fn(*self, args);
        };
        addMethod(std::move(m));
        return *this;
    }

    // Declares B (a registered component type, now or later) as T's base.
    template <class B>
        requires std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>
    TypeBuilder& base() {
        info_.baseType_ = std::type_index(typeid(B));
        return *this;
    }

    const TypeInfo& info() const { return info_; }

private:
    void checkFieldName(const std::string& name) const {
        if (name == "type" || name == "enabled")
            throw std::logic_error("component " + info_.name() + ": \"" + name + "\" is a key of every component entry");
    }
    void addMethod(MethodBinding m) {
        for (auto& existing : info_.methods_)
            if (existing.name == m.name) {
                existing = std::move(m);
                return;
            }
        info_.methods_.push_back(std::move(m));
    }

    TypeInfo& info_;
};

class TypeRegistry final : public TypeCatalog {
public:
    TypeRegistry();
    ~TypeRegistry() override;
    // The registry of the world `runtime` belongs to (the world installs it
    // as the runtime's type catalog, and every runtime is a world).
    static TypeRegistry& of(Runtime& runtime);
    static const TypeRegistry& of(const Runtime& runtime);
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers T under `name`, or reopens it to add fields and methods.
    template <class T>
        requires std::is_base_of_v<Component, T>
    TypeBuilder<T> component(std::string name) {
        TypeInfo& info = add(std::move(name), typeid(T));
        info.isInstance_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return TypeBuilder<T>(*this, info);
    }

    // Names for an enum's values, so files may write the name (or the integer).
    template <class E>
        requires std::is_enum_v<E>
    TypeRegistry& enumeration(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
        EnumTable t;
        t.name = std::move(name);
        for (auto& [n, v] : values) t.values.emplace_back(std::string(n), static_cast<long long>(v));
        enums_[std::type_index(typeid(E))] = std::move(t);
        return *this;
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* find() const { return find(std::type_index(typeid(T))); }
    const EnumTable* enumTable(std::type_index type) const;
    std::vector<std::string> names() const;  // sorted

    // A new component of a registered type; nullptr for an unknown name or a
    // type that cannot be default-constructed.
    std::unique_ptr<Component> create(std::string_view name) const;

    // Registered name, or the C++ type name when unregistered.
    std::string nameOf(const Component& c) const override;
    // The registered type of `c` itself, or of the nearest registered type it
    // derives from; nullptr when none.
    const TypeInfo* typeOf(const Component& c) const;
    // Calls a registered method by name; `args` is a JSON array (null counts
    // as empty). The error names the type and method when either is unknown,
    // the arguments do not fit or the method failed.
    Status invoke(Component& c, std::string_view method, const nlohmann::json& args) const override;
    const MethodBinding* findMethod(const Component& c, std::string_view method) const;
    // First non-destroyed component on `o` registered under `typeName`, or of
    // a type derived from it.
    Component* findComponent(const GameObject& o, std::string_view typeName) const;

    // {"type": name, "enabled": bool, field: value...} for QA dumps.
    ojson readFields(const Component& c) const;

    SceneAssets& assets() { return *assets_; }
    const SceneAssets& assets() const { return *assets_; }

private:
    TypeInfo& add(std::string name, std::type_index type);

    std::deque<TypeInfo> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumTable> enums_;
    std::unique_ptr<SceneAssets> assets_;
};

}  // namespace engine
