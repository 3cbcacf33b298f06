/*
 * Decodes JSON arguments for component methods called by name, and decides which kinds of argument
 * fit which parameters. The decoders report a wrong JSON type as an error that describes the
 * value. ArgTraits runs them at call time, when objects can be looked up in the world;
 * checkArgument reuses the plain value decoders earlier and tests only the form of object
 * arguments.
 */
#include "engine/scene/method_binding.hpp"

#include "engine/core/json_text.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/runtime.hpp"
#include "engine/scene/field_codec.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

std::string_view paramKindName(ParamKind k) {
    switch (k) {
        case ParamKind::None: return "none";
        case ParamKind::Bool: return "bool";
        case ParamKind::Int: return "int";
        case ParamKind::Float: return "float";
        case ParamKind::Double: return "double";
        case ParamKind::String: return "string";
        case ParamKind::Object: return "GameObject";
        case ParamKind::Component: return "component";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "none";
}

// The relation is one-way. A Float parameter takes an Int, but an Int parameter takes only Int; a
// Component parameter takes an Object, but not the reverse.
bool paramAccepts(ParamKind wanted, ParamKind given) {
    auto numeric = [](ParamKind k) { return k == ParamKind::Int || k == ParamKind::Float || k == ParamKind::Double; };
    if (wanted == given) return true;
    if (wanted == ParamKind::Float || wanted == ParamKind::Double) return numeric(given);
    if (wanted == ParamKind::Component) return given == ParamKind::Object;
    return false;
}

namespace detail {

Result<bool> decodeBool(const nlohmann::json& j) {
    if (!j.is_boolean()) return Error{"expected true or false, got " + describeJson(j)};
    return j.get<bool>();
}

Result<int> decodeInt(const nlohmann::json& j) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (auto v = wholeNumber(j, kMin, kMax)) return static_cast<int>(*v);
    // Separates two failures: with a 32-bit int, 3000000000 is whole but exceeds 2147483647, while
    // 2.5 is not an integer at all.
    if (isWholeNumber(j))
        return Error{"expected an integer that fits an int, got " + describeJson(j)};
    return Error{"expected an integer, got " + describeJson(j)};
}

// Integers pass too, so 3 becomes 3.0; the string "3" is refused.
Result<double> decodeNumber(const nlohmann::json& j) {
    if (!j.is_number()) return Error{"expected a number, got " + describeJson(j)};
    return j.get<double>();
}

Result<std::string> decodeString(const nlohmann::json& j) {
    if (!j.is_string()) return Error{"expected a string, got " + describeJson(j)};
    return j.get<std::string>();
}

Result<GameObject*> decodeObject(const nlohmann::json& j, Runtime& world) {
    if (j.is_null()) return static_cast<GameObject*>(nullptr);
    if (j.is_string()) {
        auto path = j.get<std::string>();
        if (GameObject* o = world.find(path)) return o;
        return Error{"no object \"" + path + "\""};
    }
    if (j.is_object()) {
        // An event's own argument: the object with that instance id and no
        // other, so a call can never reach an object made in a dead one's place.
        auto path = j.find("object");
        // Used in messages, and for the lookup only when there is no "instance". The "?" stands in
        // when the path is absent or not a string.
        std::string shown = path != j.end() && path->is_string() ? path->get<std::string>() : std::string("?");
        // An instance id takes precedence and has no fallback: if its object is gone the call
        // fails, even when another object now has the same path.
        if (auto it = j.find("instance"); it != j.end()) {
            if (!it->is_number_integer()) return Error{"\"instance\" must be an object id, got " + describeJson(*it)};
            if (GameObject* o = world.findByInstanceId(it->get<long long>())) return o;
            return Error{"object \"" + shown + "\" is gone"};
        }
        if (path != j.end() && path->is_string()) {
            if (GameObject* o = world.find(shown)) return o;
            return Error{"no object \"" + shown + "\""};
        }
        return Error{"expected an object path or {\"object\": path}, got " + describeJson(j)};
    }
    return Error{"expected an object path, got " + describeJson(j)};
}

// The name is cleared first so that a value from an earlier call cannot survive. A plain path or
// null leaves it empty.
Result<GameObject*> decodeComponentOwner(const nlohmann::json& j, Runtime& world, std::string& componentName) {
    componentName.clear();
    if (j.is_object()) {
        if (auto it = j.find("component"); it != j.end()) {
            if (!it->is_string()) return Error{"\"component\" must be a type name, got " + describeJson(*it)};
            componentName = it->get<std::string>();
        }
    }
    return decodeObject(j, world);
}

// Lets the templates in the header search by type name while TypeRegistry is only forward declared
// there.
Component* findNamedComponent(const TypeRegistry& types, const GameObject& o, std::string_view name) {
    return types.findComponent(o, name);
}

// Whether the named object exists is not tested here, so a well-formed path passes and may still
// fail at the call. Kind None accepts whatever is given.
Status checkArgument(ParamKind kind, const nlohmann::json& j) {
    Status ok;
    switch (kind) {
        case ParamKind::None: return ok;
        case ParamKind::Bool: {
            auto r = decodeBool(j);
            return r ? ok : Status(r.error());
        }
        case ParamKind::Int: {
            auto r = decodeInt(j);
            return r ? ok : Status(r.error());
        }
        case ParamKind::Float:
        case ParamKind::Double: {
            auto r = decodeNumber(j);
            return r ? ok : Status(r.error());
        }
        case ParamKind::String: {
            auto r = decodeString(j);
            return r ? ok : Status(r.error());
        }
        case ParamKind::Object:
        case ParamKind::Component:
            if (j.is_null() || j.is_string()) return ok;
            // The path is required in this form, so an argument with only an "instance" is refused
            // here although decodeObject would take it.
            if (j.is_object() && j.contains("object") && j["object"].is_string()) return ok;
            return Error{"expected an object path, got " + describeJson(j)};
    }
    return ok;
}

}  // namespace detail
}  // namespace engine
