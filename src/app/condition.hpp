#pragma once
// What run_until waits for and expect checks: a test on the running game
// (scene, object, text, field, saved value, what was logged or journaled),
// or not / all / any over such tests. Read and checked before the run.

#include <any>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ad_journal_rules.hpp"
#include "app/field_reader.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

class RunContext;
struct ConditionKind;

struct Condition {
    // The heads of the runner's own conditions, for code that looks for one.
    struct Kind {
        static constexpr std::string_view Scene = "scene", Active = "active", Inactive = "inactive", Log = "log",
                                          Journal = "journal", Text = "text", Interactable = "interactable",
                                          Value = "value", Prefs = "prefs", AdInvariants = "ad_invariants",
                                          Not = "not", All = "all", Any = "any";
    };
    std::string_view kind;               // the head key: "scene", "text", ... (the table's name)
    const ConditionKind* type = nullptr;  // its entry in the table
    std::string value;                  // scene name, object path, log text, journal kind or prefs key
    bool contains = false;              // text: "contains" instead of "equals"
    nlohmann::json expected;            // text, value, prefs: what to compare with; ad_invariants: its rules
    AdJournalRules adRules;             // ad_invariants
    std::optional<std::string> object;  // value: none takes the first enabled component of the type
    std::string component, field;       // value
    std::vector<Condition> children;    // not (one), all, any
    std::any args;                      // what a condition keeps that the fields above do not fit
    nlohmann::json written;             // as in the file, for messages

    std::string describe() const { return written.dump(); }
};

// One condition of the table in condition_kinds.cpp: its head key, the help
// that --help and docs/automation.md show, how it is read and checked before
// the run, and how it is evaluated in the running world.
struct ConditionKind {
    std::string_view name;   // the head key
    std::string_view usage;  // as written in a scenario: {"scene": NAME}
    std::string_view help;   // when it holds (markdown); --help shows its first sentence
    // `j` is the whole condition object, `c.kind`, `c.type` and `c.written` are set.
    engine::Status (*read)(const FieldReader& r, const nlohmann::json& j, Condition& c);
    bool (*holds)(RunContext& ctx, const Condition& c);
    // What the world shows instead, for the failure message.
    std::string (*seen)(RunContext& ctx, const Condition& c);
    bool composite = false;  // not / all / any: made of the conditions in `children`
};

// Every condition, in the order docs/automation.md and messages list them.
std::span<const ConditionKind> conditionKinds();
const ConditionKind* findConditionKind(std::string_view name);

// Every journal kind the game and its layers record; {"journal": KIND}
// accepts only these, so a typo fails before the run instead of timing out.
inline constexpr std::string_view kJournalKinds[] = {
    "ad",     "ad_event", "analytics",  "answer",      "attribution", "dialog", "dump",   "frame_rate", "gc",
    "haptics", "log",    "mixer",    "permission", "prefs",       "remote_config", "review", "reward", "run",        "scene",
    "sound",  "step",     "time_scale", "url"};

// `r` says where the condition is ("FILE: step 3 (\"expect\")").
engine::Result<Condition> readCondition(const FieldReader& r, const nlohmann::json& j);

// Calls fn(leaf) for every condition that is not not/all/any.
template <class Fn>
void forEachLeaf(const Condition& c, Fn&& fn) {
    if (!c.type || !c.type->composite) {
        fn(c);
        return;
    }
    for (const auto& child : c.children) forEachLeaf(child, fn);
}

}  // namespace parkour::app
