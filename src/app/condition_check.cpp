/*
 * Decides whether a condition holds and, when it does not, words what the world shows instead.
 * conditionHolds and conditionSeen walk the not/all/any tree by recursion and hand the other kinds
 * to leafHolds and leafSeen, which read the same sources through the same helpers. The functions
 * here keep no results between calls, so the explanation matches the verdict only while the world
 * stays unchanged between the two.
 */
#include "app/condition_check.hpp"

#include "app/component_lookup.hpp"
#include "app/json_text.hpp"
#include "app/prefs_json.hpp"
#include "engine/world/world.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace parkour::app {

using Kind = Condition::Kind;

namespace {

// An object already marked destroyed counts as missing, so the callers need only one null test for
// both cases.
engine::GameObject* liveObject(engine::World& w, const std::string& path) {
    engine::GameObject* o = w.find(path);
    return o && !o->destroyed() ? o : nullptr;
}

// The text a player sees on the object: a label's, else an input field's.
std::optional<std::string> shownText(engine::GameObject& o) {
    // An empty text is still a value here; nullopt means that neither component is present.
    if (auto* t = o.getComponent<engine::Text>()) return t->text;
    if (auto* f = o.getComponent<engine::InputField>()) return f->text;
    return std::nullopt;
}

// Ok when a player could use the object's control now.
engine::Status canUse(engine::GameObject& o) {
    // The first control found decides, in the order Button, Toggle, InputField, Slider: on an
    // object with both a Button and a Toggle, the Toggle is not looked at.
    if (auto* b = o.getComponent<engine::Button>()) return engine::checkPlayerCanUse(*b, b->interactable, "Button", "pressed");
    if (auto* t = o.getComponent<engine::Toggle>()) return engine::checkPlayerCanUse(*t, t->interactable, "Toggle", "pressed");
    if (auto* f = o.getComponent<engine::InputField>())
        return engine::checkPlayerCanUse(*f, f->interactable, "InputField", "edited");
    if (auto* s = o.getComponent<engine::Slider>()) return engine::checkPlayerCanUse(*s, s->interactable, "Slider", "moved");
    return engine::Error{"the object has no Button, Toggle, InputField or Slider"};
}

// readField fills one side only. A field whose JSON is null still counts as a value, because the
// optional then holds that null.
struct FieldRead {
    std::optional<engine::ojson> value;
    std::string problem;  // why there is no value
};

// Goes from component to registered type to field, and stops at the first one missing with a text
// that leafSeen can show as it is.
FieldRead readField(RunContext& ctx, const Condition& c) {
    engine::World& w = ctx.world();
    auto found = findComponent(w, c.component, c.object);
    if (!found.component) return {std::nullopt, found.problem};
    const engine::TypeInfo* type = w.types().find(c.component);
    // A type that is not registered ends in the same "has no field" message as an unknown field
    // name.
    const engine::FieldInfo* field = type ? type->field(c.field) : nullptr;
    if (!field) return {std::nullopt, c.component + " has no field " + inQuotes(c.field)};
    return {field->dump(*found.component, w.types()), {}};
}

// Compares by structure rather than by text. The two sides are different JSON types, so the
// template lets the recursion pass each child on as it is.
template <class A, class B>
bool sameJson(const A& expected, const B& actual) {
    // Numbers come before the dump() comparison at the end because 1 and 1.0 print differently but
    // are equal as doubles. The float casts round the written number the way a float field rounded
    // it.
    if (expected.is_number() && actual.is_number()) {
        const double e = expected.template get<double>(), a = actual.template get<double>();
        return e == a || static_cast<float>(e) == static_cast<float>(a);
    }
    if (expected.is_array() && actual.is_array()) {
        // Equal sizes let the loop index both arrays. Order counts: [1, 2] does not match [2, 1].
        if (expected.size() != actual.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!sameJson(expected[i], actual[i])) return false;
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        // With equal sizes, finding each expected key in the other object proves the key sets are
        // the same, so one pass is enough. {"x": 1} against {"x": 1, "y": 2} already fails here.
        // Key order does not matter.
        if (expected.size() != actual.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto other = actual.find(it.key());
            if (other == actual.end() || !sameJson(it.value(), *other)) return false;
        }
        return true;
    }
    // Left are strings, booleans, null and pairs of different kinds. dump() keeps the quotes of a
    // string, so "1" does not match the number 1.
    return expected.dump() == actual.dump();
}

// The run's ad journal check for the condition's rules, settled up to now.
AdJournalCheck* adCheck(RunContext& ctx, const Condition& c) {
    // The JSON text of the rules is the lookup key. HeadlessRun passes the same dump() of the same
    // field to watchAdInvariants before the run, so both places must build the key alike.
    AdJournalCheck* check = ctx.journal().adCheck(c.expected.dump());
    if (check) check->settle();
    return check;
}

// Whatever cannot be found makes the condition false instead of raising an error, so a wait can
// simply ask again later. Inactive is the exception.
bool leafHolds(RunContext& ctx, const Condition& c) {
    engine::World& w = ctx.world();
    switch (c.kind) {
        case Kind::Scene: return w.scenes().activeScene().name == c.value;
        case Kind::Active: {
            engine::GameObject* o = liveObject(w, c.value);
            return o && o->activeInHierarchy();
        }
        case Kind::Inactive: {
            engine::GameObject* o = liveObject(w, c.value);
            // A missing or destroyed object counts as inactive, which makes this the exact
            // opposite of Active.
            return !o || !o->activeInHierarchy();
        }
        // HeadlessRun hands the log texts of run_until and expect steps to the window's watchLog
        // before the run; journal kinds are not registered there.
        case Kind::Log: return ctx.journal().window().logSince(c.value);
        case Kind::Journal: return ctx.journal().window().kindSince(c.value);
        case Kind::Text: {
            engine::GameObject* o = liveObject(w, c.value);
            auto text = o ? shownText(*o) : std::nullopt;
            if (!text) return false;
            // get_ref throws unless the JSON holds a string, so expected must be one by now. With
            // "contains", an empty string is found in any text.
            const std::string& want = c.expected.get_ref<const std::string&>();
            return c.contains ? text->find(want) != std::string::npos : *text == want;
        }
        case Kind::Interactable: {
            engine::GameObject* o = liveObject(w, c.value);
            return o && canUse(*o).ok();
        }
        case Kind::Value: {
            FieldRead r = readField(ctx, c);
            // The reason for a missing value is dropped here; leafSeen reads the field again to
            // show it.
            return r.value && valuesEqual(c.expected, *r.value);
        }
        case Kind::Prefs: {
            // An unset key makes the condition false whatever value is expected.
            if (!w.prefs().hasKey(c.value)) return false;
            return valuesEqual(c.expected, prefsValueJson(w.prefs(), c.value));
        }
        case Kind::AdInvariants: {
            AdJournalCheck* check = adCheck(ctx, c);
            return check && check->clean();
        }
        // conditionHolds handles these before it gets here. They are listed in place of a default
        // label so that a compiler's switch warning can point out a Kind added later.
        case Kind::Not:
        case Kind::All:
        case Kind::Any: break;
    }
    return false;
}

// Words the answer for a leaf that has just failed. Some cases rely on that: Inactive reports an
// active object without looking again.
std::string leafSeen(RunContext& ctx, const Condition& c) {
    engine::World& w = ctx.world();
    switch (c.kind) {
        case Kind::Scene: {
            const std::string& name = w.scenes().activeScene().name;
            return name.empty() ? "no scene is active" : "the active scene is " + inQuotes(name);
        }
        case Kind::Active: return liveObject(w, c.value) ? "the object is inactive" : "no such object";
        case Kind::Inactive: return "the object is active";
        case Kind::Log: return "no such line was logged since the previous wait or check";
        case Kind::Journal: return "no such line was journaled since the previous wait or check";
        case Kind::Text: {
            engine::GameObject* o = liveObject(w, c.value);
            if (!o) return "no such object";
            auto text = shownText(*o);
            // dump() adds the quotes and escapes line breaks, so a text of several lines stays on
            // one line of the message.
            return text ? "the text is " + nlohmann::json(*text).dump() : "the object has no Text or InputField";
        }
        case Kind::Interactable: {
            engine::GameObject* o = liveObject(w, c.value);
            if (!o) return "no such object";
            engine::Status s = canUse(*o);
            // A Status converts to true when it is Ok, so its error is read only on the other
            // branch.
            return s ? "it is interactable" : s.error().message;
        }
        case Kind::Value: {
            FieldRead r = readField(ctx, c);
            return r.value ? "the field is " + r.value->dump() : r.problem;
        }
        case Kind::Prefs:
            if (!w.prefs().hasKey(c.value)) return "the key is not set";
            return "the key holds " + prefsValueJson(w.prefs(), c.value).dump();
        case Kind::AdInvariants: {
            AdJournalCheck* check = adCheck(ctx, c);
            if (!check) return "the ad journal was not checked";
            if (check->clean()) return "no ad rule was broken in " + std::to_string(check->linesRead()) + " lines";
            // first() is dereferenced only after clean() has returned false.
            return std::to_string(check->violations()) + " ad rule(s) broken, the first at " + check->first()->describe();
        }
        case Kind::Not:
        case Kind::All:
        case Kind::Any: break;
    }
    return {};
}

}  // namespace

bool valuesEqual(const nlohmann::json& expected, const engine::ojson& actual) { return sameJson(expected, actual); }

// Stops at the first child that settles the result, so later children may not be evaluated. With
// no children, All is true and Any is false; Not needs one child, as front() on an empty vector is
// undefined.
bool conditionHolds(RunContext& ctx, const Condition& c) {
    switch (c.kind) {
        case Kind::Not: return !conditionHolds(ctx, c.children.front());
        case Kind::All:
            for (const auto& child : c.children)
                if (!conditionHolds(ctx, child)) return false;
            return true;
        case Kind::Any:
            for (const auto& child : c.children)
                if (conditionHolds(ctx, child)) return true;
            return false;
        default: return leafHolds(ctx, c);
    }
}

// Meant for a condition that does not hold, and each case follows from that: the child of Not must
// hold, All names its first failing child, and Any lists every child, since all of them failed.
// For Any over the journal kinds "ad" and "gc" the message has two parts joined by "; ", each
// starting with the child as written.
std::string conditionSeen(RunContext& ctx, const Condition& c) {
    switch (c.kind) {
        case Kind::Not: return c.children.front().describe() + " holds";
        case Kind::All:
            for (const auto& child : c.children)
                if (!conditionHolds(ctx, child)) return child.describe() + ": " + conditionSeen(ctx, child);
            // Reached when no child fails on this second look, for instance because the world
            // changed after the verdict.
            return "all hold";
        case Kind::Any: {
            std::string out;
            for (const auto& child : c.children)
                out += (out.empty() ? "" : "; ") + child.describe() + ": " + conditionSeen(ctx, child);
            return out;
        }
        default: return leafSeen(ctx, c);
    }
}

}  // namespace parkour::app
