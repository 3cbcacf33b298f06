#pragma once
// Evaluates a condition against the running world. "log" and "journal"
// conditions look at the journal window (what was recorded since the previous
// wait or check); the rest look at the world as it is now.

#include <string>

#include "app/condition.hpp"
#include "app/run_context.hpp"

namespace parkour::app {

bool conditionHolds(RunContext& ctx, const Condition& condition);
// What the world shows instead, for a failure message: "the text is \"Al\"".
std::string conditionSeen(RunContext& ctx, const Condition& condition);

// JSON equality with numbers equal when they are equal as written or as
// floats: a float field set to 0.7 reads back as 0.699999988 in double.
bool valuesEqual(const nlohmann::json& expected, const engine::ojson& actual);

}  // namespace parkour::app
