/*
 * Checks that the types, methods and fields a parsed scenario names are registered, and that call
 * arguments fit. checkScenarioNames visits the steps, nested ones included, and hands calls and
 * conditions to a NameCheck, which looks them up in the type registry and the static calls. The
 * first failure is kept and returned, worded through a FieldReader that carries the file, step
 * label and kind. Nothing is called or changed.
 */
#include "app/scenario_names.hpp"

#include "app/field_reader.hpp"
#include "engine/scene/type_registry.hpp"

namespace parkour::app {

using engine::Error;
using engine::Status;

namespace {

std::string joined(const std::vector<std::string>& names) {
    // The views point into `names`, so they are good only while that vector lives; the text is
    // built before returning.
    std::vector<std::string_view> views(names.begin(), names.end());
    return views.empty() ? "none" : quotedList(views);
}

std::vector<std::string> typeNames(const engine::TypeRegistry& types, const StaticCalls& statics) {
    std::vector<std::string> names = types.names();
    for (const auto& [name, methods] : statics.all()) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Holds references to both tables, so it must not outlive them.
class NameCheck {
public:
    NameCheck(const engine::TypeRegistry& types, const StaticCalls& statics) : types_(types), statics_(statics) {}

    Status call(const FieldReader& r, const CallStep& c) const {
        // Static types are tried first, so a name found in both tables is treated as static, and
        // giving an object with it is an error.
        if (statics_.hasType(c.component)) {
            if (c.object) return r.fail(c.component + " belongs to no object: leave out \"object\"");
            const StaticMethod* m = statics_.find(c.component, c.method);
            if (!m) return unknownMethod(r, c.component, c.method, statics_.methodNames(c.component));
            if (Status s = statics_.checkArgs(*m, c.component, c.args); !s) return r.fail(s.error().message);
            return {};
        }
        const engine::TypeInfo* type = types_.find(c.component);
        if (!type) return unknownType(r, c.component);
        const engine::MethodBinding* m = type->method(c.method);
        if (!m) {
            std::vector<std::string> names;
            for (const auto* info : type->allMethods()) names.push_back(info->name);
            return unknownMethod(r, c.component, c.method, names);
        }
        // A negative arity skips the argument checks altogether. Otherwise the count must match:
        // two arguments to a method of arity 1 are refused. Only at arity 1 is the argument's type
        // checked too, and args[0] is sure to exist there because the count has just been
        // compared.
        if (m->arity >= 0) {
            if (c.args.size() != static_cast<std::size_t>(m->arity))
                return r.fail(c.component + "." + c.method + " takes " + std::to_string(m->arity) + " argument(s), not " +
                              std::to_string(c.args.size()));
            if (m->arity == 1)
                if (Status s = engine::detail::checkArgument(m->param, c.args[0]); !s)
                    return r.fail("argument 1 of " + c.component + "." + c.method + ": " + s.error().message);
        }
        return {};
    }

    Status condition(const FieldReader& r, const Condition& cond) const {
        Status result;
        forEachLeaf(cond, [&](const Condition& leaf) {
            // The callback returns nothing and can't end the walk, so later leaves are passed over
            // here once one has failed; otherwise a later error would replace the first. Leaves of
            // other kinds are not checked against the registry.
            if (!result || leaf.kind != Condition::Kind::Value) return;
            const engine::TypeInfo* type = types_.find(leaf.component);
            if (!type) {
                result = unknownType(r, leaf.component);
                return;
            }
            if (!type->field(leaf.field)) {
                // The names are gathered only on failure, so that the message can list what the
                // type does have.
                std::vector<std::string> names;
                for (const auto* f : type->allFields()) names.push_back(f->name);
                result = r.fail(leaf.component + " has no field " + inQuotes(leaf.field) + " (fields: " + joined(names) + ")");
            }
        });
        return result;
    }

private:
    Error unknownType(const FieldReader& r, const std::string& name) const {
        return r.fail("no component type " + inQuotes(name) + " is registered (known: " + joined(typeNames(types_, statics_)) +
                      "; `parkour --list-types` lists them with their fields and methods)");
    }
    Error unknownMethod(const FieldReader& r, const std::string& type, const std::string& method,
                        const std::vector<std::string>& names) const {
        return r.fail(type + " has no method " + inQuotes(method) + " (methods: " + joined(names) + ")");
    }

    const engine::TypeRegistry& types_;
    const StaticCalls& statics_;
};

}  // namespace

Status checkScenarioNames(const Scenario& sc, const engine::TypeRegistry& types, const StaticCalls& statics) {
    NameCheck check(types, statics);
    Status result;
    forEachStep(sc.steps, [&](const Step& step) {
        // forEachStep has no early exit, so the remaining steps are still visited but do nothing
        // after the first error.
        if (!result) return;
        // The label places nested steps too: a bad name in the second step of step 3's repeat is
        // reported under "3.1".
        const FieldReader r = FieldReader::forStep(sc.file, step.label, step.kind);
        if (const auto* c = step.get<CallStep>()) result = check.call(r, *c);
        if (const Condition* c = step.condition()) result = check.condition(r, *c);
    });
    return result;
}

}  // namespace parkour::app
