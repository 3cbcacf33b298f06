#pragma once
// What run_until waits for and expect checks: a test on the running game
// (scene, object, text, field, saved value, what was logged or journaled),
// or not / all / any over such tests. Read and checked before the run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ad_journal_rules.hpp"
#include "app/field_reader.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

struct Condition {
    enum class Kind { Scene, Active, Inactive, Log, Journal, Text, Interactable, Value, Prefs, AdInvariants, Not, All, Any };
    Kind kind = Kind::Scene;
    std::string value;                  // scene name, object path, log text, journal kind or prefs key
    bool contains = false;              // text: "contains" instead of "equals"
    nlohmann::json expected;            // text, value, prefs: what to compare with; ad_invariants: its rules
    AdJournalRules adRules;             // ad_invariants
    std::optional<std::string> object;  // value: none takes the first enabled component of the type
    std::string component, field;       // value
    std::vector<Condition> children;    // not (one), all, any
    nlohmann::json written;             // as in the file, for messages

    std::string describe() const { return written.dump(); }
};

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
    if (c.children.empty() && c.kind != Condition::Kind::Not && c.kind != Condition::Kind::All &&
        c.kind != Condition::Kind::Any) {
        fn(c);
        return;
    }
    for (const auto& child : c.children) forEachLeaf(child, fn);
}

}  // namespace parkour::app
