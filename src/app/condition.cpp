/*
 * Turns the JSON of one condition into a checked Condition. readCondition has headOf pick the
 * table entry, fills the fields that entry's reader relies on, then lets the reader take the rest;
 * the readers of not, all and any call readCondition again for their children.
 */
#include "app/condition.hpp"

namespace parkour::app {

using engine::Result;
using nlohmann::json;

namespace {

std::string heads() {
    std::vector<std::string_view> names;
    for (const ConditionKind& k : conditionKinds()) names.push_back(k.name);
    return quotedList(names);
}

// The one key that says what the condition is.
Result<const ConditionKind*> headOf(const FieldReader& r, const json& j) {
    // Keys without a table entry, such as "equals", are passed over here and left to the entry's
    // reader to accept or refuse.
    const ConditionKind* found = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const ConditionKind* k = findConditionKind(it.key());
        if (!k) continue;
        if (found)
            return r.fail("a condition has one test, not both " + inQuotes(found->name) + " and " + inQuotes(k->name));
        found = k;
    }
    if (found) return found;
    const std::string first = j.empty() ? std::string() : j.begin().key();
    if (first.empty()) return r.fail("empty condition (known: " + heads() + ")");
    return r.fail("unknown condition " + inQuotes(first) + " (known: " + heads() + ")");
}

}  // namespace

const ConditionKind* findConditionKind(std::string_view name) {
    for (const ConditionKind& k : conditionKinds())
        if (k.name == name) return &k;
    return nullptr;
}

Result<Condition> readCondition(const FieldReader& r, const json& j) {
    if (!j.is_object())
        return r.fail("a condition must be an object such as {\"scene\": \"MainMenu\"}, not " + std::string(j.type_name()));
    ENGINE_TRY_VALUE(type, headOf(r, j));
    Condition c;
    // The readers use c.kind as the key to look up, so these fields are set before read runs.
    c.type = type;
    c.kind = c.type->name;
    c.written = j;
    ENGINE_TRY(c.type->read(r, j, c));
    return c;
}

}  // namespace parkour::app
