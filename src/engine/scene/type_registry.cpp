/*
 * Keeps the per-world table of component types and answers questions about it: which type a name
 * or an instance stands for, which fields and methods it has with its bases' included, and how to
 * create, call or dump a component by name. Registration goes through add(), which stores each
 * TypeInfo once and indexes it by name and by C++ type. A TypeInfo holds just its base's type
 * index and asks the registry for the rest, so inheritance is resolved at lookup time.
 * Instance-based calls go through typeOf() first, then through the members found along the base
 * chain.
 */
#include "engine/scene/type_registry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/scene/scene_assets.hpp"

namespace engine {

namespace {
// Whole bounds print without decimals, so 1.0 gives "1" and 0.5 gives "0.5". The 1e15 limit keeps
// the cast within long long; larger or infinite bounds take the %g path.
std::string boundText(double v) {
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

std::string NumberRange::words() const { return "between " + boundText(min) + " and " + boundText(max); }

Status detail::checkRange(const nlohmann::json& j, const NumberRange& r, ParseContext& ctx) {
    if (j.is_number()) {
        const double v = j.get<double>();
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(v >= r.min && v <= r.max)) return Error{"must be " + r.words() + ", got " + describeJson(j)};
        return Status::success();
    }
    if (!j.is_array()) return Status::success();  // the field's reader says what shape it wants
    const std::string at = ctx.at;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Nested arrays extend the path level by level: the first number of the third element is
        // reported at "[2][0]" after the field's own path.
        ctx.at = at + "[" + std::to_string(i) + "]";
        if (Status s = checkRange(j[i], r, ctx); !s) return s;
    }
    // Reached when all elements passed. The path must be put back because the field's reader runs
    // next with the same ctx; the early return above leaves it on the failing element for the
    // message.
    ctx.at = at;
    return Status::success();
}

namespace {

// Base chains are declared by hand; a mistaken loop must not hang a lookup.
constexpr int kMaxBaseChain = 32;


}  // namespace

// ---- TypeInfo

const TypeInfo* TypeInfo::base() const { return baseType_ ? owner_.find(*baseType_) : nullptr; }

bool TypeInfo::derivesFrom(std::type_index other) const {
    const TypeInfo* t = this;
    for (int i = 0; t && i < kMaxBaseChain; ++i) {
        if (t->type_ == other) return true;
        // A declared but unregistered base still counts by its C++ type.
        if (t->baseType_ && *t->baseType_ == other) return true;
        // Each step is a registry lookup, so the walk ends at a base that is declared but not
        // registered: its own bases are unknown until it is added.
        t = t->base();
    }
    return false;
}

// Searches from the type itself toward its bases and stops at the first match, which is how a
// derived type's field hides a base's field of the same name.
const FieldInfo* TypeInfo::field(std::string_view name) const {
    const TypeInfo* t = this;
    for (int i = 0; t && i < kMaxBaseChain; ++i, t = t->base())
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodBinding* TypeInfo::method(std::string_view name) const {
    const TypeInfo* t = this;
    for (int i = 0; t && i < kMaxBaseChain; ++i, t = t->base())
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

namespace {

// Members of a type and its bases, bases' first; a derived type's member of
// the same name replaces the base's in place.
template <class Info, class Members>
std::vector<const Info*> collectMembers(const TypeInfo* self, std::size_t maxChain, Members members) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = self; t && chain.size() < maxChain; t = t->base()) chain.push_back(t);
    std::vector<const Info*> out;
    // Runs from the furthest base down to the type itself. With a base holding a, b and a derived
    // type holding b, c, the result is a, the derived b, c.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& m : members(**it)) {
            auto same = std::find_if(out.begin(), out.end(), [&](const Info* o) { return o->name == m.name; });
            if (same != out.end()) *same = &m;
            else out.push_back(&m);
        }
    return out;
}

}  // namespace

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    return collectMembers<FieldInfo>(this, kMaxBaseChain, [](const TypeInfo& t) -> const auto& { return t.fields_; });
}

std::vector<const MethodBinding*> TypeInfo::allMethods() const {
    return collectMembers<MethodBinding>(this, kMaxBaseChain, [](const TypeInfo& t) -> const auto& { return t.methods_; });
}

// ---- TypeRegistry

TypeRegistry::TypeRegistry() : assets_(std::make_unique<SceneAssets>()) {}
TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::of(Runtime& runtime) {
    return const_cast<TypeRegistry&>(of(static_cast<const Runtime&>(runtime)));
}
const TypeRegistry& TypeRegistry::of(const Runtime& runtime) {
    // The cast is unchecked: the runtime's catalog must be a TypeRegistry.
    return static_cast<const TypeRegistry&>(runtime.typeCatalog());
}

// Adding the same name and type again returns the existing entry, which lets component<T>() reopen
// a type. The conflict checks come before any change, so a throw leaves the table as it was.
TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
    auto byN = byName_.find(name);
    auto byT = byType_.find(type);
    if (byN != byName_.end() && byN->second->type() != type)
        throw std::logic_error("component name \"" + name + "\" is already registered for another type");
    if (byT != byType_.end()) {
        if (byT->second->name() != name)
            throw std::logic_error("component type " + cppTypeName(type) + " is already registered as \"" +
                                   byT->second->name() + "\"");
        return *byT->second;
    }
    if (name.empty()) throw std::logic_error("component types need a name");
    // types_ is a deque, so growing it does not move earlier entries; both maps and the builders
    // keep pointers or references to them.
    types_.emplace_back(*this, name, type);
    TypeInfo& info = types_.back();
    byName_[name] = &info;
    byType_.emplace(type, &info);
    return info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumTable* TypeRegistry::enumTable(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    for (const auto& t : types_) out.push_back(t.name());
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    const TypeInfo* t = find(name);
    return t ? t->create() : nullptr;
}

// Looks up the exact dynamic type, without falling back to a registered base as typeOf() does, so
// an unregistered subclass is reported under its own C++ name.
std::string TypeRegistry::nameOf(const Component& c) const {
    if (const TypeInfo* t = find(std::type_index(typeid(c)))) return t->name();
    return cppTypeName(std::type_index(typeid(c)));
}

const TypeInfo* TypeRegistry::typeOf(const Component& c) const {
    if (const TypeInfo* t = find(std::type_index(typeid(c)))) return t;
    // An unregistered subclass (a test double, say): the most derived
    // registered type it is an instance of.
    const TypeInfo* best = nullptr;
    // A later match replaces the current one if it declares that one as a base, directly or
    // further up. Between matches with no declared link, the one registered first stays.
    for (const auto& t : types_)
        if (t.isInstance(c) && (!best || t.derivesFrom(*best))) best = &t;
    return best;
}

const MethodBinding* TypeRegistry::findMethod(const Component& c, std::string_view method) const {
    const TypeInfo* t = typeOf(c);
    return t ? t->method(method) : nullptr;
}

Status TypeRegistry::invoke(Component& c, std::string_view method, const nlohmann::json& args) const {
    std::string type = nameOf(c);
    std::string what = type + "." + std::string(method);
    const TypeInfo* t = typeOf(c);
    if (!t) return Error{"cannot call " + what + ": component type " + type + " is not registered"};
    const MethodBinding* m = t->method(method);
    if (!m) return Error{"cannot call " + what + ": " + type + " has no method \"" + std::string(method) + "\""};
    static const nlohmann::json kNoArgs = nlohmann::json::array();
    const nlohmann::json& list = args.is_null() ? kNoArgs : args;
    if (!list.is_array()) return Error{"cannot call " + what + ": arguments must be a JSON array, got " + describeJson(args)};
    // A negative arity marks a method that handles its own argument list, so the count is left to
    // it.
    if (m->arity >= 0 && list.size() != static_cast<std::size_t>(m->arity)) {
        std::string wants = m->arity == 0 ? "no argument" : "1 argument (" + std::string(paramKindName(m->param)) + ")";
        return Error{"cannot call " + what + ": it takes " + wants + ", got " + std::to_string(list.size())};
    }
    // A failed Status and a thrown std::exception both come back as an Error carrying the type and
    // method name; anything thrown that is not a std::exception passes through to the caller.
    try {
        Status s = m->call(c, list, *this);
        if (!s) return Error{what + ": " + s.error().message};
        return s;
    } catch (const std::exception& e) {
        return Error{what + " threw: " + e.what()};
    }
}

// Matches with the C++ instance check, so a subclass counts even if it is unregistered or never
// declared its base. An unknown type name gives nullptr, just like an object without such a
// component.
Component* TypeRegistry::findComponent(const GameObject& o, std::string_view typeName) const {
    const TypeInfo* t = find(typeName);
    if (!t) return nullptr;
    for (const auto& c : o.components())
        if (!c->destroyed() && t->isInstance(*c)) return c.get();
    return nullptr;
}

ojson TypeRegistry::readFields(const Component& c) const {
    ojson out = ojson::object();
    out["type"] = nameOf(c);
    out["enabled"] = c.enabled();
    // For an unregistered subclass the fields come from its nearest registered type, while "type"
    // above shows the C++ name. With no registered type at all, the two keys above are the whole
    // result.
    if (const TypeInfo* t = typeOf(c))
        for (const FieldInfo* f : t->allFields()) out[f->name] = f->dump(c, *this);
    return out;
}

}  // namespace engine
