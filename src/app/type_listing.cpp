/*
 * Builds one JSON description of the component types and the game's static classes, then writes it
 * out as that JSON or as indented text. The text form is made from the JSON alone, so both forms
 * carry the same facts, and a key renamed while building must be renamed while printing too. The
 * type registry is local to a call and is filled before it is read.
 */
#include "app/type_listing.hpp"

#include "app/scene_services.hpp"
#include "app/static_calls.hpp"
#include "engine/scene/type_registry.hpp"

namespace parkour::app {

namespace {

// Gives one of two shapes, which argsText tells apart by JSON type: the string "custom" for a
// negative arity, otherwise an array.
engine::ojson methodArgs(const engine::MethodBinding& m) {
    if (m.arity < 0) return "custom";  // checks its own JSON arguments
    engine::ojson args = engine::ojson::array();
    if (m.arity == 1) args.push_back(std::string(engine::paramKindName(m.param)));
    return args;
}

engine::ojson typeEntry(const engine::TypeInfo& type, const engine::TypeRegistry& types) {
    engine::ojson entry = {{"name", type.name()}};
    // The key is left out for a type without a base, so the printer tests for it before reading.
    if (const engine::TypeInfo* base = type.base()) entry["base"] = base->name();
    // A fresh component holds the defaults a scene file starts from.
    std::unique_ptr<engine::Component> fresh = type.create();
    engine::ojson fields = engine::ojson::array();
    for (const engine::FieldInfo* f : type.allFields()) {
        engine::ojson field = {{"name", f->name}, {"type", f->typeName}};
        // When create() gives no instance the field is still listed, with a JSON null as its
        // default.
        field["default"] = fresh ? f->dump(*fresh, types) : engine::ojson();
        fields.push_back(std::move(field));
    }
    entry["fields"] = std::move(fields);
    engine::ojson methods = engine::ojson::array();
    for (const engine::MethodBinding* m : type.allMethods()) methods.push_back({{"name", m->name}, {"args", methodArgs(*m)}});
    entry["methods"] = std::move(methods);
    return entry;
}

// The array ["int", "float"] becomes "(int, float)", an empty one "()", and the string "custom"
// becomes "(custom arguments)".
std::string argsText(const engine::ojson& args) {
    if (args.is_string()) return "(" + args.get<std::string>() + " arguments)";
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].get<std::string>();
    return out + ")";
}

void printMethods(std::ostream& out, const engine::ojson& methods) {
    for (const auto& m : methods) out << "    method " << m["name"].get<std::string>() << argsText(m["args"]) << "\n";
}

}  // namespace

engine::ojson typeListing(const std::function<void(engine::TypeRegistry&)>& extraTypes) {
    engine::TypeRegistry types;
    registerAllTypes(types);
    // Extra types must be in before names() is read below, or they would not be listed. The
    // default argument is an empty function, and calling one throws, hence the test.
    if (extraTypes) extraTypes(types);
    engine::ojson list = engine::ojson::array();
    for (const std::string& name : types.names()) list.push_back(typeEntry(*types.find(name), types));
    engine::ojson statics = engine::ojson::array();
    for (const auto& [name, methods] : gameStaticCalls().all()) {
        engine::ojson ms = engine::ojson::array();
        for (const StaticMethod& m : methods) {
            engine::ojson args = engine::ojson::array();
            // Always an array here, even with no parameters, so a static method never prints as
            // "custom".
            for (StaticArg a : m.params) args.push_back(std::string(staticArgName(a)));
            ms.push_back({{"name", m.name}, {"args", std::move(args)}});
        }
        statics.push_back({{"name", name}, {"methods", std::move(ms)}});
    }
    return {{"types", std::move(list)}, {"static", std::move(statics)}};
}

void printTypeListing(std::ostream& out, const engine::ojson& listing, bool asJson) {
    if (asJson) {
        out << listing.dump(2) << "\n";
        return;
    }
    for (const auto& t : listing["types"]) {
        out << t["name"].get<std::string>();
        if (t.contains("base")) out << " : " << t["base"].get<std::string>();
        out << "\n";
        for (const auto& f : t["fields"])
            out << "    field " << f["name"].get<std::string>() << ": " << f["type"].get<std::string>() << " = "
                << f["default"].dump() << "\n";
        printMethods(out, t["methods"]);
    }
    // Static classes have no fields or base, so only their methods follow the name.
    for (const auto& s : listing["static"]) {
        out << s["name"].get<std::string>() << " (static: call without \"object\")\n";
        printMethods(out, s["methods"]);
    }
}

}  // namespace parkour::app
