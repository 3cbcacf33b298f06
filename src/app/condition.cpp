/*
 * Turns a scenario's JSON condition into a Condition tree, or into an error that says where in the
 * JSON the problem lies. readCondition finds the one key that names the test, then checks the
 * other keys and the value as that kind requires. "not", "all" and "any" call back into it for
 * their children, extending the location text at each level. Nothing is evaluated here, and the
 * first problem found ends the reading.
 */
#include "app/condition.hpp"

namespace parkour::app {

using engine::Result;
using nlohmann::json;
using Kind = Condition::Kind;

namespace {

// Maps the key in the JSON to its kind. A new condition needs an entry here, its name in
// kHeadNames and a case in readCondition.
constexpr std::pair<std::string_view, Kind> kHeads[] = {
    {"scene", Kind::Scene}, {"active", Kind::Active},   {"inactive", Kind::Inactive},
    {"log", Kind::Log},     {"journal", Kind::Journal}, {"text", Kind::Text},
    {"interactable", Kind::Interactable}, {"value", Kind::Value}, {"prefs", Kind::Prefs},
    {"ad_invariants", Kind::AdInvariants},
    {"not", Kind::Not},     {"all", Kind::All},         {"any", Kind::Any},
};

// The same words as in kHeads, kept as plain names for quotedList. The parser does not match
// against this list; it only feeds the "known:" part of error messages.
constexpr std::string_view kHeadNames[] = {"scene", "active", "inactive", "log",   "journal", "text",
                                           "interactable", "value", "prefs", "ad_invariants",
                                           "not", "all", "any"};

std::string heads() { return quotedList(kHeadNames); }

bool isKnownKind(std::string_view k) {
    for (auto known : kJournalKinds)
        if (known == k) return true;
    return false;
}

// The one key that says what the condition is.
Result<Kind> headOf(const FieldReader& r, const json& j, std::string& head) {
    // Keys that are no test, such as "equals", are passed over here and left to the key check of
    // the kind found. A second test key is an error: {"scene": "A", "active": "B"} is refused
    // rather than one of them being picked.
    for (auto it = j.begin(); it != j.end(); ++it)
        for (auto& [name, kind] : kHeads) {
            if (name != it.key()) continue;
            if (!head.empty()) return r.fail("a condition has one test, not both " + inQuotes(head) + " and " + inQuotes(name));
            head = it.key();
        }
    if (!head.empty())
        for (auto& [name, kind] : kHeads)
            if (name == head) return kind;
    // No test key was found, so the first key is named as the unknown one. An object without keys
    // has nothing to name and gets the "empty condition" message.
    const std::string first = j.empty() ? std::string() : j.begin().key();
    if (first.empty()) return r.fail("empty condition (known: " + heads() + ")");
    return r.fail("unknown condition " + inQuotes(first) + " (known: " + heads() + ")");
}

// An empty array is refused, so "all" and "any" have at least one child. Each element is read with
// its index in the location, as in "all" [0] for the first, so an error deep in a nested list can
// be traced back.
Result<std::vector<Condition>> readList(const FieldReader& r, const std::string& head, const json& v) {
    if (!v.is_array() || v.empty()) return r.fail(inQuotes(head) + " must be a non-empty array of conditions");
    std::vector<Condition> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto c = readCondition(FieldReader(r.where() + ": " + inQuotes(head) + " [" + std::to_string(i) + "]"), v[i]);
        if (!c) return c.error();
        out.push_back(std::move(c.value()));
    }
    return out;
}

engine::Status readValueTarget(const FieldReader& r, const json& v, Condition& c) {
    if (!v.is_object()) return r.fail("\"value\" must be an object with \"component\", \"field\" and optional \"object\"");
    if (auto s = r.onlyKeys(v, {"component", "object", "field"}, "value"); !s) return s;
    // Both keys are tested before at() is used, since at() throws on a missing key and the reader
    // reports problems as errors instead.
    if (!v.contains("component")) return r.fail("missing \"component\" in \"value\"");
    if (!v.contains("field")) return r.fail("missing \"field\" in \"value\"");
    auto comp = r.text(v.at("component"), "component");
    if (!comp) return comp.error();
    auto field = r.text(v.at("field"), "field");
    if (!field) return field.error();
    c.component = comp.value();
    c.field = field.value();
    // Optional: without it c.object keeps its default.
    if (v.contains("object")) {
        auto o = r.text(v.at("object"), "object");
        if (!o) return o.error();
        c.object = o.value();
    }
    return {};
}

}  // namespace

// The reader r carries the location used in messages, while j is the condition at that place.
// Called again for each nested condition, so the depth of the recursion follows the nesting of the
// JSON.
Result<Condition> readCondition(const FieldReader& r, const json& j) {
    if (!j.is_object()) return r.fail("a condition must be an object such as {\"scene\": \"MainMenu\"}, not " + std::string(j.type_name()));
    std::string head;
    auto kind = headOf(r, j, head);
    if (!kind) return kind.error();
    Condition c;
    c.kind = kind.value();
    // Keeps the condition as it was written, next to the parsed fields.
    c.written = j;
    const json& v = j.at(head);

    switch (c.kind) {
        case Kind::Scene:
        case Kind::Active:
        case Kind::Inactive:
        case Kind::Log:
        case Kind::Journal:
        case Kind::Interactable: {
            // These kinds consist of a single key with a text value, so an added "equals", for
            // instance, is refused.
            if (auto s = r.onlyKeys(j, {std::string_view(head)}, ""); !s) return s.error();
            auto t = r.text(v, head);
            if (!t) return t.error();
            c.value = t.value();
            // For a journal condition the text must also be one of the known kinds, so a
            // misspelled kind is an error when the scenario is read.
            if (c.kind == Kind::Journal && !isKnownKind(c.value))
                return r.fail("unknown journal kind " + inQuotes(c.value) + " (known: " + quotedList(kJournalKinds) + ")");
            return c;
        }
        case Kind::Text: {
            if (auto s = r.onlyKeys(j, {"text", "equals", "contains"}, ""); !s) return s.error();
            auto t = r.text(v, head);
            if (!t) return t.error();
            c.value = t.value();
            const bool eq = j.contains("equals"), has = j.contains("contains");
            // Equal flags mean that both keys are present or neither is; each case is an error.
            if (eq == has) return r.fail("\"text\" needs exactly one of \"equals\" and \"contains\"");
            c.contains = has;
            auto want = r.text(j.at(has ? "contains" : "equals"), has ? "contains" : "equals", true);
            if (!want) return want.error();
            c.expected = want.value();
            return c;
        }
        case Kind::Value:
        case Kind::Prefs: {
            if (auto s = r.onlyKeys(j, {std::string_view(head), "equals"}, ""); !s) return s.error();
            if (!j.contains("equals")) return r.fail("missing \"equals\" in the " + inQuotes(head) + " condition");
            // Stays JSON because its type matters: a "value" condition takes it as it is, while
            // "prefs" narrows it to a number or a string below.
            c.expected = j.at("equals");
            if (c.kind == Kind::Value) {
                // Here v is an object, not a text, so the target goes into component, field and
                // object, and c.value is not set.
                if (auto s = readValueTarget(r, v, c); !s) return s.error();
                return c;
            }
            auto key = r.text(v, head);
            if (!key) return key.error();
            c.value = key.value();
            if (!c.expected.is_number() && !c.expected.is_string())
                return r.fail("\"equals\" of a \"prefs\" condition must be a number or a string (the store holds int, "
                              "float and string), not " + std::string(c.expected.type_name()));
            return c;
        }
        case Kind::AdInvariants: {
            // The whole run so far, not the window: a rule broken an hour ago still counts.
            if (auto s = r.onlyKeys(j, {"ad_invariants", "rules"}, ""); !s) return s.error();
            if (v != json("hold")) return r.fail("\"ad_invariants\" must be \"hold\", not " + v.dump());
            // Without "rules" an empty object goes through the same reader, so adRules is filled
            // by one path in both cases. The JSON itself stays in expected.
            c.expected = j.contains("rules") ? j.at("rules") : json::object();
            auto rules = readAdJournalRules(FieldReader(r.where() + ": \"rules\""), c.expected);
            if (!rules) return rules.error();
            c.adRules = rules.value();
            return c;
        }
        case Kind::Not: {
            if (auto s = r.onlyKeys(j, {"not"}, ""); !s) return s.error();
            auto inner = readCondition(FieldReader(r.where() + ": \"not\""), v);
            if (!inner) return inner.error();
            // A "not" has exactly one child, which may itself be an "all" or "any".
            c.children.push_back(std::move(inner.value()));
            return c;
        }
        case Kind::All:
        case Kind::Any: {
            if (auto s = r.onlyKeys(j, {std::string_view(head)}, ""); !s) return s.error();
            auto list = readList(r, head, v);
            if (!list) return list.error();
            c.children = std::move(list.value());
            return c;
        }
    }
    // Every kind in kHeads returns inside the switch, so this is reached only by a kind that has
    // no case there.
    return r.fail("unknown condition");
}

}  // namespace parkour::app
