// Every condition run_until waits for and expect checks: its entry in
// kConditions (name, usage, help, reader, test, what is seen instead) and the
// functions beside it. docs/automation.md's table of conditions is these
// entries (a test holds the two to each other).

#include "app/body_conditions.hpp"
#include "app/component_lookup.hpp"
#include "app/condition.hpp"
#include "app/condition_check.hpp"
#include "app/json_text.hpp"
#include "app/prefs_json.hpp"
#include "app/run_context.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/world/world.hpp"

namespace parkour::app {

using engine::Status;
using nlohmann::json;
using Kind = Condition::Kind;

namespace {

// An object that find returns but that is already destroyed counts as missing, so the conditions
// answer as they do for an unknown path.
engine::GameObject* liveObject(engine::World& w, const std::string& path) {
    engine::GameObject* o = w.find(path);
    return o && !o->destroyed() ? o : nullptr;
}

// {HEAD: TEXT} and nothing else: the text goes to `value`.
Status readText(const FieldReader& r, const json& j, Condition& c) {
    // readCondition has set c.kind to the head key, so this one reader serves scene, active,
    // inactive, log and interactable, and readJournal builds on it.
    ENGINE_TRY(r.onlyKeys(j, {c.kind}, ""));
    ENGINE_TRY_VALUE(t, r.text(j.at(c.kind), std::string(c.kind)));
    c.value = t;
    return {};
}

// ---- scene, active, inactive

bool sceneHolds(RunContext& ctx, const Condition& c) { return ctx.world().scenes().activeScene().name == c.value; }
// An empty scene name is reported as no active scene.
std::string sceneSeen(RunContext& ctx, const Condition&) {
    const std::string& name = ctx.world().scenes().activeScene().name;
    return name.empty() ? "no scene is active" : "the active scene is " + inQuotes(name);
}

bool activeHolds(RunContext& ctx, const Condition& c) {
    engine::GameObject* o = liveObject(ctx.world(), c.value);
    return o && o->activeInHierarchy();
}
// Worded for a check that did not hold: an object that is still there must then be inactive,
// itself or through a parent.
std::string activeSeen(RunContext& ctx, const Condition& c) {
    return liveObject(ctx.world(), c.value) ? "the object is inactive" : "no such object";
}

// The exact opposite of activeHolds, so a missing or destroyed object counts as inactive.
bool inactiveHolds(RunContext& ctx, const Condition& c) { return !activeHolds(ctx, c); }
// This check can fail in one way, with a live object that is active, so the message needs no look
// at the world.
std::string inactiveSeen(RunContext&, const Condition&) { return "the object is active"; }

// ---- log, journal

bool logHolds(RunContext& ctx, const Condition& c) { return ctx.journal().window().logSince(c.value); }
std::string logSeen(RunContext&, const Condition&) { return "no such line was logged since the previous wait or check"; }

bool isKnownKind(std::string_view k) {
    for (auto known : kJournalKinds)
        if (known == k) return true;
    return false;
}

// readText runs first because the check below compares the c.value it fills in.
Status readJournal(const FieldReader& r, const json& j, Condition& c) {
    ENGINE_TRY(readText(r, j, c));
    if (!isKnownKind(c.value))
        return r.fail("unknown journal kind " + inQuotes(c.value) + " (known: " + quotedList(kJournalKinds) + ")");
    return {};
}
bool journalHolds(RunContext& ctx, const Condition& c) { return ctx.journal().window().kindSince(c.value); }
std::string journalSeen(RunContext&, const Condition&) {
    return "no such line was journaled since the previous wait or check";
}

// ---- text

// The text a player sees on the object: a label's, else an input field's.
std::optional<std::string> shownText(engine::GameObject& o) {
    // Text is looked for first, so an object with both components reports its Text, even when that
    // is empty. An empty string is still a shown text; only an object with neither component gives
    // nullopt.
    if (auto* t = o.getComponent<engine::Text>()) return t->text;
    if (auto* f = o.getComponent<engine::InputField>()) return f->text;
    return std::nullopt;
}

Status readShownText(const FieldReader& r, const json& j, Condition& c) {
    ENGINE_TRY(r.onlyKeys(j, {"text", "equals", "contains"}, ""));
    ENGINE_TRY_VALUE(t, r.text(j.at("text"), "text"));
    c.value = t;
    const bool eq = j.contains("equals"), has = j.contains("contains");
    // The two flags are equal when both keys are given and when neither is, so one comparison
    // refuses both cases.
    if (eq == has) return r.fail("\"text\" needs exactly one of \"equals\" and \"contains\"");
    c.contains = has;
    // The last argument allows an empty string: "equals": "" waits for a cleared text. "contains":
    // "" holds for whatever text the object shows, since an empty string is found at position 0.
    ENGINE_TRY_VALUE(want, r.text(j.at(has ? "contains" : "equals"), has ? "contains" : "equals", true));
    c.expected = want;
    return {};
}
bool textHolds(RunContext& ctx, const Condition& c) {
    engine::GameObject* o = liveObject(ctx.world(), c.value);
    auto text = o ? shownText(*o) : std::nullopt;
    if (!text) return false;
    // get_ref throws when the JSON is not a string; readShownText stores only strings in expected,
    // so a Condition built elsewhere must do the same.
    const std::string& want = c.expected.get_ref<const std::string&>();
    return c.contains ? text->find(want) != std::string::npos : *text == want;
}
std::string textSeen(RunContext& ctx, const Condition& c) {
    engine::GameObject* o = liveObject(ctx.world(), c.value);
    if (!o) return "no such object";
    auto text = shownText(*o);
    // Dumping the text as JSON puts it in quotes and escapes line breaks, so the message stays on
    // one line and an empty text shows as "".
    return text ? "the text is " + nlohmann::json(*text).dump() : "the object has no Text or InputField";
}

// ---- interactable

// Ok when a player could use the object's control now.
Status canUse(engine::GameObject& o) {
    // The first control found decides alone. On an object with a Button and a Toggle, a Button
    // that cannot be used fails the condition even if the Toggle could be used.
    if (auto* b = o.getComponent<engine::Button>()) return engine::checkPlayerCanUse(*b, b->interactable, "Button", "pressed");
    if (auto* t = o.getComponent<engine::Toggle>()) return engine::checkPlayerCanUse(*t, t->interactable, "Toggle", "pressed");
    if (auto* f = o.getComponent<engine::InputField>())
        return engine::checkPlayerCanUse(*f, f->interactable, "InputField", "edited");
    if (auto* s = o.getComponent<engine::Slider>()) return engine::checkPlayerCanUse(*s, s->interactable, "Slider", "moved");
    // Having no control is an error like the others, so interactableHolds turns false and
    // interactableSeen shows this message.
    return engine::Error{"the object has no Button, Toggle, InputField or Slider"};
}

bool interactableHolds(RunContext& ctx, const Condition& c) {
    engine::GameObject* o = liveObject(ctx.world(), c.value);
    return o && canUse(*o).ok();
}
std::string interactableSeen(RunContext& ctx, const Condition& c) {
    engine::GameObject* o = liveObject(ctx.world(), c.value);
    if (!o) return "no such object";
    // The check is run again here to get its error text, which is the message shown.
    Status s = canUse(*o);
    return s ? "it is interactable" : s.error().message;
}

// ---- value

Status readValueTarget(const FieldReader& r, const json& v, Condition& c) {
    // Only the shape of the target is checked here. Whether the component can be found and has the
    // field is decided by readField, when the condition is evaluated in the running world.
    if (!v.is_object()) return r.fail("\"value\" must be an object with \"component\", \"field\" and optional \"object\"");
    ENGINE_TRY(r.onlyKeys(v, {"component", "object", "field"}, "value"));
    // Both keys are tested before at() is used on them, since at() throws on a missing key instead
    // of giving a message with the place in the file.
    if (!v.contains("component")) return r.fail("missing \"component\" in \"value\"");
    if (!v.contains("field")) return r.fail("missing \"field\" in \"value\"");
    ENGINE_TRY_VALUE(comp, r.text(v.at("component"), "component"));
    ENGINE_TRY_VALUE(field, r.text(v.at("field"), "field"));
    c.component = comp;
    c.field = field;
    if (v.contains("object")) {
        ENGINE_TRY_VALUE(o, r.text(v.at("object"), "object"));
        c.object = o;
    }
    return {};
}

// {HEAD: ..., "equals": V}: V goes to `expected`.
Status readEquals(const FieldReader& r, const json& j, Condition& c) {
    // Shared by value and prefs through c.kind. It takes any JSON as V; readPrefs narrows that
    // afterwards.
    ENGINE_TRY(r.onlyKeys(j, {c.kind, "equals"}, ""));
    if (!j.contains("equals")) return r.fail("missing \"equals\" in the " + inQuotes(c.kind) + " condition");
    c.expected = j.at("equals");
    return {};
}

// {"value": ..., "equals": V}, or numeric bounds: {"value": ..., "less": N, "greater": N}.
Status readValue(const FieldReader& r, const json& j, Condition& c) {
    // Bounds and "equals" exclude each other through the key lists: with "less" present, an
    // "equals" beside it is refused as an unknown key. With none of the three, readEquals reports
    // the missing "equals".
    if (j.contains("less") || j.contains("greater")) {
        ENGINE_TRY(r.onlyKeys(j, {"value", "less", "greater"}, ""));
        ENGINE_TRY(readBounds(r, j, c));
    } else if (auto s = readEquals(r, j, c); !s) {
        return s;
    }
    // The entry was chosen because the "value" key is there, so at() finds it. Its content is read
    // last, after the keys beside it have passed.
    return readValueTarget(r, j.at("value"), c);
}

// Either value is set or problem says why not. A field that reads as JSON null still has a value,
// which is why this is an optional and not a null check on the JSON.
struct FieldRead {
    std::optional<engine::ojson> value;
    std::string problem;  // why there is no value
};

// Looks everything up anew on each call, so valueHolds and valueSeen both report the field as it
// is at that moment and no component pointer is kept between checks.
FieldRead readField(RunContext& ctx, const Condition& c) {
    engine::World& w = ctx.world();
    auto found = findComponent(w, c.component, c.object);
    if (!found.component) return {std::nullopt, found.problem};
    const engine::TypeInfo* type = w.types().find(c.component);
    // A type name the registry does not know leaves field null too, and ends in the same "has no
    // field" message.
    const engine::FieldInfo* field = type ? type->field(c.field) : nullptr;
    if (!field) return {std::nullopt, c.component + " has no field " + inQuotes(c.field)};
    return {field->dump(*found.component, w.types()), {}};
}

bool valueHolds(RunContext& ctx, const Condition& c) {
    FieldRead r = readField(ctx, c);
    if (!r.value) return false;
    // is_number() comes first because get<double>() throws on a string or an object; a field that
    // is not a number simply fails its bounds.
    if (hasBounds(c)) return r.value->is_number() && withinBounds(c, r.value->get<double>());
    return valuesEqual(c.expected, *r.value);
}
std::string valueSeen(RunContext& ctx, const Condition& c) {
    FieldRead r = readField(ctx, c);
    if (!r.value) return r.problem;
    // Says outright that the field is not a number, as the value alone would not explain why the
    // bounds failed.
    if (hasBounds(c) && !r.value->is_number()) return "the field is " + r.value->dump() + ", not a number";
    return "the field is " + r.value->dump();
}

// ---- prefs

Status readPrefs(const FieldReader& r, const json& j, Condition& c) {
    // readEquals must come first: it checks the keys and fills c.expected, whose type is tested
    // below.
    ENGINE_TRY(readEquals(r, j, c));
    ENGINE_TRY_VALUE(key, r.text(j.at("prefs"), "prefs"));
    c.value = key;
    // A value the store cannot hold could not match, so "equals": true is refused while reading
    // instead of failing during the run.
    if (!c.expected.is_number() && !c.expected.is_string())
        return r.fail("\"equals\" of a \"prefs\" condition must be a number or a string (the store holds int, "
                      "float and string), not " + std::string(c.expected.type_name()));
    return {};
}
bool prefsHolds(RunContext& ctx, const Condition& c) {
    engine::World& w = ctx.world();
    // An unset key does not hold whatever value is expected, not even 0 or an empty string.
    if (!w.prefs().hasKey(c.value)) return false;
    // Numbers compare by value whatever their stored type, so an expected 5 matches a float 5.0,
    // while the string "5" does not match it.
    return valuesEqual(c.expected, prefsValueJson(w.prefs(), c.value));
}
std::string prefsSeen(RunContext& ctx, const Condition& c) {
    engine::World& w = ctx.world();
    if (!w.prefs().hasKey(c.value)) return "the key is not set";
    return "the key holds " + prefsValueJson(w.prefs(), c.value).dump();
}

// ---- ad_invariants

Status readAdInvariants(const FieldReader& r, const json& j, Condition& c) {
    // The whole run so far, not the window: a rule broken an hour ago still counts.
    ENGINE_TRY(r.onlyKeys(j, {"ad_invariants", "rules"}, ""));
    const json& v = j.at("ad_invariants");
    if (v != json("hold")) return r.fail("\"ad_invariants\" must be \"hold\", not " + v.dump());
    // Left-out rules become an empty object, so the reader below and the dump in adCheck handle
    // both forms alike.
    c.expected = j.contains("rules") ? j.at("rules") : json::object();
    ENGINE_TRY_VALUE(rules, readAdJournalRules(FieldReader(r.where() + ": \"rules\""), c.expected));
    c.adRules = rules;
    return {};
}

// The run's ad journal check for the condition's rules, settled up to now.
AdJournalCheck* adCheck(RunContext& ctx, const Condition& c) {
    // The dumped rules pick the check. This JSON type keeps its keys sorted, so the same rules
    // written in another order give the same text and the same check.
    AdJournalCheck* check = ctx.journal().adCheck(c.expected.dump());
    // Settling comes before the caller asks for clean() or the violations, so both functions below
    // judge the journal up to this call.
    if (check) check->settle();
    return check;
}
bool adInvariantsHold(RunContext& ctx, const Condition& c) {
    AdJournalCheck* check = adCheck(ctx, c);
    // Without a check the condition does not hold, so a journal that was not checked cannot pass
    // as one without broken rules.
    return check && check->clean();
}
std::string adInvariantsSeen(RunContext& ctx, const Condition& c) {
    AdJournalCheck* check = adCheck(ctx, c);
    if (!check) return "the ad journal was not checked";
    if (check->clean()) return "no ad rule was broken in " + std::to_string(check->linesRead()) + " lines";
    // first() is dereferenced only here, after the clean() case has returned, when there is a
    // violation to describe.
    return std::to_string(check->violations()) + " ad rule(s) broken, the first at " + check->first()->describe();
}

// ---- not, all, any

Status readNot(const FieldReader& r, const json& j, Condition& c) {
    ENGINE_TRY(r.onlyKeys(j, {"not"}, ""));
    // The nested reader extends the place in messages: an error inside reads like FILE: step 3
    // ("expect"): "not": and then the problem.
    ENGINE_TRY_VALUE(inner, readCondition(FieldReader(r.where() + ": \"not\""), j.at("not")));
    c.children.push_back(std::move(inner));
    return {};
}
// readNot adds one child, so front() exists. Whatever makes the child false makes this true: a
// "not" around a text condition also holds when the object is missing.
bool notHolds(RunContext& ctx, const Condition& c) { return !conditionHolds(ctx, c.children.front()); }
// A "not" fails only when its child holds, so the child itself is the explanation.
std::string notSeen(RunContext&, const Condition& c) { return c.children.front().describe() + " holds"; }

Status readList(const FieldReader& r, const json& j, Condition& c) {
    ENGINE_TRY(r.onlyKeys(j, {c.kind}, ""));
    const json& v = j.at(c.kind);
    // An empty list is refused because allHold would be true at once and anyHolds could never be
    // true.
    if (!v.is_array() || v.empty()) return r.fail(inQuotes(c.kind) + " must be a non-empty array of conditions");
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Children are counted from 0 in messages, so an error in the second one of an "all" is
        // placed at "all" [1].
        ENGINE_TRY_VALUE(child, readCondition(FieldReader(r.where() + ": " + inQuotes(c.kind) + " [" + std::to_string(i) + "]"), v[i]));
        c.children.push_back(std::move(child));
    }
    return {};
}
// Stops at the first child that fails; the ones after it are not evaluated.
bool allHold(RunContext& ctx, const Condition& c) {
    for (const auto& child : c.children)
        if (!conditionHolds(ctx, child)) return false;
    return true;
}
// Tests the children again in the same order, so it names the one that stopped allHold as long as
// the world has not changed in between. The last line is reached when each child holds by now.
std::string allSeen(RunContext& ctx, const Condition& c) {
    for (const auto& child : c.children)
        if (!conditionHolds(ctx, child)) return child.describe() + ": " + conditionSeen(ctx, child);
    return "all hold";
}
// Stops at the first child that holds, so cheap or likely conditions are best listed first.
bool anyHolds(RunContext& ctx, const Condition& c) {
    for (const auto& child : c.children)
        if (conditionHolds(ctx, child)) return true;
    return false;
}
// An "any" fails only when no child holds, so each child is listed with what was seen instead,
// joined with "; ".
std::string anySeen(RunContext& ctx, const Condition& c) {
    std::string out;
    for (const auto& child : c.children)
        out += (out.empty() ? "" : "; ") + child.describe() + ": " + conditionSeen(ctx, child);
    return out;
}

// The table. A new condition is one entry here, with its reader, test and
// "seen" above (or in a file of their own); messages list the names in this order.
const ConditionKind kConditions[] = {
    {Kind::Scene, "{\"scene\": NAME}", "the active scene is NAME", readText, sceneHolds, sceneSeen},
    {Kind::Active, "{\"active\": PATH}", "the object at PATH exists and is active in the hierarchy", readText,
     activeHolds, activeSeen},
    {Kind::Inactive, "{\"inactive\": PATH}", "the object at PATH is missing or not active in the hierarchy",
     readText, inactiveHolds, inactiveSeen},
    {Kind::Log, "{\"log\": TEXT}",
     "a line containing TEXT was logged in the window (below; lines the log filter drops count too)", readText,
     logHolds, logSeen},
    {Kind::Journal, "{\"journal\": KIND}",
     "a journal line of kind KIND was recorded in the window; KIND must be a known kind", readJournal, journalHolds,
     journalSeen},
    {Kind::Text, "{\"text\": PATH, \"equals\" \\| \"contains\": S}",
     "the object's `Text` (else its `InputField`) shows exactly S (`equals`), or a text containing S (`contains`)",
     readShownText, textHolds, textSeen},
    {Kind::Interactable, "{\"interactable\": PATH}",
     "a player could use the object's `Button` (else `Toggle`, `InputField`, `Slider`) now: active, interactable, "
     "not blocked by a canvas group",
     readText, interactableHolds, interactableSeen},
    {Kind::Value, "{\"value\": {\"component\": T, \"object\": PATH, \"field\": F}, \"equals\": V}",
     "the registered field F of the component reads V (any JSON value; numbers compare as the float they are, so 0.7 "
     "matches a float field set to 0.7). Without `\"object\"`: the first enabled component of type T, as for `call`. "
     "F may be a read-only property (`--list-types` marks them: a character's `grounded` and `velocity`, a "
     "health's current value). Instead of `\"equals\"`, `\"less\": N` and/or `\"greater\": N` compare a number "
     "(strictly)",
     readValue, valueHolds, valueSeen},
    {"position", "{\"position\": PATH, \"axis\": \"x\" \\| \"y\" \\| \"z\", \"less\": N, \"greater\": N}",
     "the object's world position on that axis is below N (`less`), above N (`greater`), or both. `{\"position\": "
     "PATH, \"within\": D, \"of\": OTHER}`: the object is at most D from the object OTHER (world positions). A "
     "missing object does not hold",
     readPosition, positionHolds, positionSeen},
    {"velocity", "{\"velocity\": PATH, \"axis\": \"x\" \\| \"y\" \\| \"z\" \\| \"planar\" \\| \"speed\", \"less\": N, \"greater\": N}",
     "the velocity of the object's `Rigidbody` (a character's included) on that axis, or its length on the ground "
     "plane (`planar`) or in all three (`speed`), is below and/or above N",
     readVelocity, velocityHolds, velocitySeen},
    {"grounded", "{\"grounded\": PATH}",
     "the `CharacterActor` on the object stands on ground (as its last physics step found)", readGrounded,
     groundedHolds, groundedSeen},
    {Kind::Prefs, "{\"prefs\": KEY, \"equals\": V}",
     "the store holds V at KEY (an int, a float or a string: `5` does not match `\"5\"`)", readPrefs, prefsHolds,
     prefsSeen},
    {Kind::AdInvariants, "{\"ad_invariants\": \"hold\", \"rules\": RULES}",
     "no ad rule (below) was broken by any journal line since the run began, whatever the window; `rules` is "
     "optional. Not holding, the message gives the count and the first broken rule with its frame and `rt` (`3 ad "
     "rule(s) broken, the first at frame 2550 (rt 456.1): retry: app_open load 1.2 s after failed load 1 in a row; "
     "the retry waits 2 s and no show of it was asked for`)",
     readAdInvariants, adInvariantsHold, adInvariantsSeen},
    {Kind::Not, "{\"not\": COND}", "COND does not hold", readNot, notHolds, notSeen, true},
    {Kind::All, "{\"all\": [COND, ...]}", "every COND holds (the message names the first that does not)", readList,
     allHold, allSeen, true},
    {Kind::Any, "{\"any\": [COND, ...]}", "at least one COND holds", readList, anyHolds, anySeen, true},
};

}  // namespace

// The table is a static array, so the span and the entry pointers kept in Condition::type stay
// valid for the whole run.
std::span<const ConditionKind> conditionKinds() { return kConditions; }

}  // namespace parkour::app
