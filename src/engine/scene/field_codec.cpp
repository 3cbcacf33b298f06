/*
 * Turns scene JSON into checked field values and turns live values back into JSON. The parse
 * functions ask the ParseContext which objects, component types, sprites and templates exist, and
 * report a mismatch as an Error whose text is built from the expected shape and the value found.
 * Plain values are finished once parsed, but references and event calls stay as paths and type
 * names until a BuildContext can resolve them to objects. The dump functions write names and paths
 * in place of pointers, and copyEventCalls redirects targets for a cloned tree. ParseContext::at
 * is shared between nested readers, so event parsing moves it along with each key it checks.
 */
#include "engine/scene/field_codec.hpp"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>

#include "engine/core/transform.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

// Keeps error messages to one short piece: containers are named by kind, while scalars are printed
// as JSON.
std::string describeJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: {
            std::string s = j.dump();
            // The size counts the quotes and escapes that dump adds. A plain 60-character string
            // dumps to 62, so the first 44 are kept, opening quote included, and the
            // four-character ending brings the result to 48.
            if (s.size() > 48) s = s.substr(0, 44) + "...\"";
            return s;
        }
        default: return j.dump();
    }
}

// Demangles through the Itanium C++ ABI and falls back to the raw type name when that fails.
std::string cppTypeName(std::type_index type) {
    int status = 0;
    char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && out) ? out : type.name();
    // __cxa_demangle allocates its result with malloc, so it must be released with free, and not
    // before the text is copied into s. Freeing null after a failure does nothing.
    std::free(out);
    return s;
}

namespace {

Status expected(std::string_view what, const nlohmann::json& j) {
    return Error{"expected " + std::string(what) + ", got " + describeJson(j)};
}

// Reads exactly n numbers. Elements are stored as they are accepted, so a failure at a later one
// leaves the earlier ones already written to out; callers that must keep out intact read into a
// local array first.
Status readFloats(const nlohmann::json& j, std::size_t n, float* out, std::string_view shape) {
    if (!j.is_array() || j.size() != n) return expected(shape, j);
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return expected(shape, j);
        double d = j[i].get<double>();
        // The range is tested while the value is still a double, because narrowing one outside the
        // float range is undefined behaviour. 1e39 is refused here, since the largest float is
        // about 3.4e38.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return expected(shape, j);
        out[i] = static_cast<float>(d);
    }
    return Status::success();
}

// Each float widens to double in JSON, so 0.1f is written as 0.10000000149011612 and narrows back
// to the same float when read.
ojson floats(const float* v, std::size_t n) {
    ojson a = ojson::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

// Prefers the registered name, which is the one scene files use, and falls back to the C++ name
// for a type that has no registration, such as an unregistered base class held in a Handle.
std::string typeLabel(const TypeRegistry& types, std::type_index t) {
    if (const TypeInfo* info = types.find(t)) return info->name();
    return cppTypeName(t);
}

// Matches by inheritance, so a component of a derived type satisfies a request for its base.
bool hasComponentOf(const std::vector<const TypeInfo*>& comps, std::type_index t) {
    if (t == std::type_index(typeid(Component))) return !comps.empty();  // Handle<Component>: any will do
    for (const TypeInfo* c : comps)
        if (c && c->derivesFrom(t)) return true;
    return false;
}

}  // namespace

// ---- plain values

Status FieldCodec<bool>::parse(const nlohmann::json& j, bool& out, ParseContext&) {
    // The accepted forms are decided by detail::decodeBool; out is assigned only after it
    // succeeds.
    auto r = detail::decodeBool(j);
    if (!r) return r.error();
    out = r.value();
    return Status::success();
}
ojson FieldCodec<bool>::dump(const bool& v, const TypeRegistry&) { return v; }

Status FieldCodec<int>::parse(const nlohmann::json& j, int& out, ParseContext&) {
    auto r = detail::decodeInt(j);
    if (!r) return r.error();
    out = r.value();
    return Status::success();
}
ojson FieldCodec<int>::dump(const int& v, const TypeRegistry&) { return v; }

// Integers count as numbers, so 3 and 3.0 both read as 3.0f. A value too large for a float is an
// error and leaves the field unchanged.
Status FieldCodec<float>::parse(const nlohmann::json& j, float& out, ParseContext&) {
    if (!j.is_number()) return expected("a number", j);
    double d = j.get<double>();
    if (std::abs(d) > std::numeric_limits<float>::max()) return expected("a number that fits a float", j);
    out = static_cast<float>(d);
    return Status::success();
}
ojson FieldCodec<float>::dump(const float& v, const TypeRegistry&) { return v; }

// An integer beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
Status FieldCodec<double>::parse(const nlohmann::json& j, double& out, ParseContext&) {
    if (!j.is_number()) return expected("a number", j);
    out = j.get<double>();
    return Status::success();
}
ojson FieldCodec<double>::dump(const double& v, const TypeRegistry&) { return v; }

Status FieldCodec<std::string>::parse(const nlohmann::json& j, std::string& out, ParseContext&) {
    if (!j.is_string()) return expected("a string", j);
    out = j.get<std::string>();
    return Status::success();
}
ojson FieldCodec<std::string>::dump(const std::string& v, const TypeRegistry&) { return v; }

Status FieldCodec<glm::vec2>::parse(const nlohmann::json& j, glm::vec2& out, ParseContext&) {
    // Writes straight through the address of x, which relies on glm storing the components next to
    // each other in x, y order. The vec3 and vec4 readers do the same.
    return readFloats(j, 2, &out.x, "[x, y]");
}
ojson FieldCodec<glm::vec2>::dump(const glm::vec2& v, const TypeRegistry&) { return floats(&v.x, 2); }

Status FieldCodec<glm::vec3>::parse(const nlohmann::json& j, glm::vec3& out, ParseContext&) {
    return readFloats(j, 3, &out.x, "[x, y, z]");
}
ojson FieldCodec<glm::vec3>::dump(const glm::vec3& v, const TypeRegistry&) { return floats(&v.x, 3); }

Status FieldCodec<glm::vec4>::parse(const nlohmann::json& j, glm::vec4& out, ParseContext&) {
    return readFloats(j, 4, &out.x, "[x, y, z, w]");
}
ojson FieldCodec<glm::vec4>::dump(const glm::vec4& v, const TypeRegistry&) { return floats(&v.x, 4); }

// The JSON type picks the form: an array is Euler degrees, an object is a raw quaternion. Both go
// through a local array, so out changes only when the whole value is good.
Status FieldCodec<glm::quat>::parse(const nlohmann::json& j, glm::quat& out, ParseContext&) {
    constexpr std::string_view kShape = "euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}";
    if (j.is_array()) {
        float e[3];
        // The inner error is replaced so that the message describes the whole field value and not
        // just the part under "quat".
        if (!readFloats(j, 3, e, kShape)) return expected(kShape, j);
        // The same conversion as Transform::setLocalEulerAngles, so a rotation
        // field and an object's "rotation" written alike mean the same turn.
        out = quatFromEuler(glm::vec3(e[0], e[1], e[2]));
        return Status::success();
    }
    // Requiring exactly one key refuses an object that carries anything beside "quat".
    if (j.is_object() && j.size() == 1 && j.contains("quat")) {
        float q[4];
        if (!readFloats(j["quat"], 4, q, kShape)) return expected(kShape, j);
        // The file order is x, y, z, w, but this glm constructor takes w first, hence q[3] in
        // front.
        glm::quat v(q[3], q[0], q[1], q[2]);
        // Normalizing divides by the length, so a near-zero quaternion is refused before that
        // step. Other lengths are accepted and scaled: [0, 0, 0, 2] becomes w = 1 with x, y and z
        // at 0.
        if (glm::length(v) < 1e-6f) return Error{"a rotation quaternion cannot be zero"};
        out = glm::normalize(v);
        return Status::success();
    }
    return expected(kShape, j);
}
// Writes the quaternion form in the x, y, z, w order that parse expects, so a round trip involves
// no Euler conversion.
ojson FieldCodec<glm::quat>::dump(const glm::quat& v, const TypeRegistry&) {
    return ojson{{"quat", ojson::array({v.x, v.y, v.z, v.w})}};
}

Status FieldCodec<Color>::parse(const nlohmann::json& j, Color& out, ParseContext&) {
    constexpr std::string_view kShape = "a colour [r, g, b] or [r, g, b, a]";
    // Alpha starts at 1 and stays there when three numbers are given, so [1, 0, 0] reads as opaque
    // red. The size test below must come before readFloats, because this array has room for four
    // values. Components are not clamped to the range 0 to 1.
    float c[4] = {1, 1, 1, 1};
    if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !readFloats(j, j.size(), c, kShape))
        return expected(kShape, j);
    out = Color{c[0], c[1], c[2], c[3]};
    return Status::success();
}
ojson FieldCodec<Color>::dump(const Color& v, const TypeRegistry&) { return ojson::array({v.r, v.g, v.b, v.a}); }

// Null clears the reference; a string is resolved through the assets at once, so a sprite that
// fails to load is reported while the file is being read.
Status FieldCodec<SpriteRef>::parse(const nlohmann::json& j, SpriteRef& out, ParseContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return Status::success();
    }
    if (!j.is_string()) return expected("a sprite path", j);
    auto s = ctx.assets.sprite(j.get<std::string>());
    if (!s) return s.error();
    out = s.value();
    return Status::success();
}
ojson FieldCodec<SpriteRef>::dump(const SpriteRef& v, const TypeRegistry&) { return v ? ojson(v->path) : ojson(); }

// Follows the sprite pattern, but the path goes to the context, which decides how far the template
// is read.
Status FieldCodec<TemplateRef>::parse(const nlohmann::json& j, TemplateRef& out, ParseContext& ctx) {
    if (j.is_null()) {
        out = TemplateRef{};
        return Status::success();
    }
    if (!j.is_string()) return expected("a template path", j);
    auto t = ctx.templateAt(j.get<std::string>());
    if (!t) return t.error();
    out = t.value();
    return Status::success();
}
ojson FieldCodec<TemplateRef>::dump(const TemplateRef& v, const TypeRegistry&) {
    return v.empty() ? ojson() : ojson(v.path);
}

namespace detail {

// ---- enums

Status parseEnum(const nlohmann::json& j, std::type_index type, const TypeRegistry& types, long long& out) {
    // May be null for an enum without registered names. Such an enum can still be given as a
    // number, but a name is then an error.
    const EnumTable* table = types.enumTable(type);
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        if (!table) return Error{"enum " + cppTypeName(type) + " has no registered names; give its number"};
        for (auto& [n, v] : table->values)
            if (n == name) {
                out = v;
                return Status::success();
            }
        std::string known;
        for (auto& [n, v] : table->values) known += (known.empty() ? "" : ", ") + n;
        return Error{"unknown " + table->name + " value \"" + name + "\" (known: " + known + ")"};
    }
    // A number is not compared with the table, so a value without a name is accepted. A number
    // written with a fraction, such as 2.0, is not an integer in JSON and is refused.
    if (j.is_number_integer()) {
        // A large unsigned value would turn negative when converted: 9223372036854775808 is one
        // past the maximum of long long and is refused here.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            return expected("an enum name or number", j);
        out = j.get<long long>();
        return Status::success();
    }
    return expected(table ? "a " + table->name + " name or number" : "an enum number", j);
}

// When several names share a value, the first in the table is written. A value with no name is
// written as its number, which parseEnum reads back.
ojson dumpEnum(long long v, std::type_index type, const TypeRegistry& types) {
    if (const EnumTable* table = types.enumTable(type))
        for (auto& [n, value] : table->values)
            if (value == v) return n;
    return v;
}

// ---- references

Status parseObjectRef(const nlohmann::json& j, std::optional<std::string>& path, ParseContext& ctx) {
    path.reset();
    if (j.is_null()) return Status::success();
    if (!j.is_string()) return expected("an object path", j);
    std::string p = j.get<std::string>();
    // An object without components still counts as found: objectAt then gives an empty list, not
    // nullopt. The path is stored only after this check.
    if (!ctx.objectAt(p)) return Error{"no object \"" + p + "\" " + std::string(ctx.scopeWords())};
    path = std::move(p);
    return Status::success();
}

// Accepts a bare path, which leaves component empty and asks for any component matching wanted, or
// an object that may name the component type. The path is set last, so it stays empty on an error
// as well as for null.
Status parseComponentRef(const nlohmann::json& j, std::optional<std::string>& path, std::string& component,
                         std::type_index wanted, ParseContext& ctx) {
    path.reset();
    component.clear();
    if (j.is_null()) return Status::success();
    std::string p;
    if (j.is_string()) {
        p = j.get<std::string>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "object" && it.key() != "component")
                return Error{"unknown key \"" + it.key() + "\" (a component reference has \"object\" and \"component\")"};
        auto o = j.find("object");
        if (o == j.end() || !o->is_string()) return Error{"a component reference needs \"object\": path"};
        p = o->get<std::string>();
        if (auto c = j.find("component"); c != j.end()) {
            if (!c->is_string()) return expected("a component type name", *c);
            component = c->get<std::string>();
        }
    } else {
        return expected("an object path or {\"object\": path, \"component\": type}", j);
    }
    auto comps = ctx.objectAt(p);
    if (!comps) return Error{"no object \"" + p + "\" " + std::string(ctx.scopeWords())};
    std::string wantedName = typeLabel(ctx.types, wanted);
    if (!component.empty()) {
        const TypeInfo* info = ctx.types.find(component);
        if (!info) return Error{"unknown component type \"" + component + "\""};
        // A named type must itself fit the handle, and the object must also have such a component.
        // Handle<Component> skips the first test, as any component type fits it.
        if (wanted != std::type_index(typeid(Component)) && !info->derivesFrom(wanted)) return Error{"component type \"" + component + "\" is not a " + wantedName};
        if (!hasComponentOf(*comps, info->type()))
            return Error{"object \"" + p + "\" has no component \"" + component + "\""};
    } else if (!hasComponentOf(*comps, wanted)) {
        return Error{"object \"" + p + "\" has no " + wantedName + " component"};
    }
    path = std::move(p);
    return Status::success();
}

ojson dumpObjectRef(const GameObject* o) { return o ? ojson(o->path()) : ojson(); }

ojson dumpComponentRef(const Component* c, const TypeRegistry& types) {
    if (!c) return ojson();
    return ojson{{"object", c->gameObject().path()}, {"component", types.nameOf(*c)}};
}

// ---- event lists

Status parseEventCalls(const nlohmann::json& j, std::vector<CallDescription>& out, ParseContext& ctx, int eventArgs,
                       ParamKind eventArg) {
    if (!j.is_array()) return expected("a list of calls", j);
    out.clear();
    // Copied because ctx.at is overwritten for each call and key below; the copy is the prefix for
    // every position and is put back on success.
    const std::string base = ctx.at;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string here = base + "[" + std::to_string(i) + "]";
        ctx.at = here;
        const auto& c = j[i];
        if (!c.is_object()) return expected("a call {\"target\", \"component\", \"method\"}", c);
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "dynamic") {
                ctx.at = here + "." + k;
                return Error{"unknown key (a call has target, component, method, and arg or dynamic)"};
            }
        }
        // Reads one required string and points ctx.at at its key first. The position stays there
        // after success, so the lookups that follow each read report their errors at the same key.
        auto text = [&](const char* key, std::string& into) -> Status {
            auto it = c.find(key);
            ctx.at = here + "." + key;
            if (it == c.end()) return Error{"missing"};
            if (!it->is_string() || it->get<std::string>().empty()) return expected("a non-empty string", *it);
            into = it->get<std::string>();
            return Status::success();
        };
        CallDescription entry;
        if (Status s = text("target", entry.target); !s) return s;
        // The order of these steps matters: the component is checked against the components of the
        // target, and the method against the type of the component.
        auto comps = ctx.objectAt(entry.target);
        if (!comps) return Error{"no object \"" + entry.target + "\" " + std::string(ctx.scopeWords())};
        if (Status s = text("component", entry.component); !s) return s;
        const TypeInfo* info = ctx.types.find(entry.component);
        if (!info) return Error{"unknown component type \"" + entry.component + "\""};
        if (!hasComponentOf(*comps, info->type()))
            return Error{"object \"" + entry.target + "\" has no component \"" + entry.component + "\""};
        if (Status s = text("method", entry.method); !s) return s;
        const MethodBinding* m = info->method(entry.method);
        if (!m) return Error{"component \"" + entry.component + "\" has no method \"" + entry.method + "\""};

        const std::string call = entry.component + "." + entry.method;
        if (auto d = c.find("dynamic"); d != c.end()) {
            ctx.at = here + ".dynamic";
            if (!d->is_boolean()) return expected("true or false", *d);
            entry.dynamic = d->get<bool>();
        }
        // "dynamic": false beside "arg" is allowed, since only a true value asks for the event's
        // own argument.
        if (auto a = c.find("arg"); a != c.end()) {
            ctx.at = here + ".arg";
            if (entry.dynamic) return Error{"a call passes either \"arg\" or the event's own argument (\"dynamic\"), not both"};
            if (m->arity == 0) return Error{call + " takes no argument"};
            // The kind of the value is checked only for methods with one declared parameter. A
            // method whose arity is neither 0 nor 1 gets no check of the argument here, and may
            // also be called without one.
            if (m->arity == 1)
                if (Status s = checkArgument(m->param, *a); !s) return s;
            entry.argument = *a;
        } else if (entry.dynamic) {
            ctx.at = here + ".dynamic";
            if (eventArgs == 0) return Error{"this event passes no argument"};
            if (m->arity == 0) return Error{call + " takes no argument"};
            // An event argument of unknown kind passes this check, so a mismatch can surface only
            // when the call is made.
            if (m->arity == 1 && eventArg != ParamKind::None && !paramAccepts(m->param, eventArg))
                return Error{call + " takes a " + std::string(paramKindName(m->param)) + ", this event passes a " +
                             std::string(paramKindName(eventArg))};
        } else if (m->arity == 1) {
            // No single key is at fault when an argument is absent, so the position goes back to
            // the call as a whole.
            ctx.at = here;
            return Error{call + " takes 1 argument (" + std::string(paramKindName(m->param)) +
                         "): add \"arg\" or \"dynamic\": true"};
        }
        out.push_back(std::move(entry));
    }
    ctx.at = base;
    return Status::success();
}

// Replaces the whole list. The authored path is stored beside the handle so that a target can
// still be named once the handle no longer finds it.
void applyEventCalls(std::vector<PersistentCall>& out, const std::vector<CallDescription>& specs, BuildContext& ctx) {
    out.clear();
    out.reserve(specs.size());
    for (const auto& s : specs) {
        PersistentCall pc;
        pc.target = Handle<GameObject>(ctx.objectAt(s.target));
        pc.targetPath = s.target;
        pc.component = s.component;
        pc.method = s.method;
        pc.argument = s.argument;
        pc.dynamic = s.dynamic;
        out.push_back(std::move(pc));
    }
}

ojson dumpEventCalls(const std::vector<PersistentCall>& calls) {
    ojson out = ojson::array();
    for (const auto& c : calls) {
        ojson e = ojson::object();
        GameObject* t = c.target.get();
        // A live target gives its current path, which may differ from the authored one after a
        // rename or a move.
        e["target"] = t ? t->path() : c.targetPath;
        if (!t) e["gone"] = true;
        e["component"] = c.component;
        e["method"] = c.method;
        if (c.argument) e["arg"] = ojson(*c.argument);
        if (c.dynamic) e["dynamic"] = true;
        out.push_back(std::move(e));
    }
    return out;
}

// Copies the calls first and then redirects each target through the map, so a button cloned along
// with its panel calls the cloned panel. The stored targetPath keeps the text of the source.
void copyEventCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src, const CopyContext& ctx) {
    dst = src;
    for (auto& c : dst) c.target = Handle<GameObject>(ctx.map(c.target.get()));
}

}  // namespace detail
}  // namespace engine
