#pragma once
// The conditions a level test reads off moving things: where an object is
// (one axis against a bound, or within a distance of another object), how
// fast a body moves, whether a character stands on ground, and numeric
// comparisons of a component's fields and read-only properties. Their
// entries are in the table of condition_kinds.cpp.
//
//   {"position": PATH, "axis": "x" | "y" | "z", "less": N, "greater": N}   (either bound or both)
//   {"position": PATH, "within": D, "of": OTHER}
//   {"velocity": PATH, "axis": "x" | "y" | "z" | "planar" | "speed", "less": N, "greater": N}
//   {"grounded": PATH}
//   {"value": {"component", "object", "field"}, "less": N, "greater": N}   (beside "equals")

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace parkour::app {

class FieldReader;
class RunContext;
struct Condition;

engine::Status readPosition(const FieldReader& r, const nlohmann::json& j, Condition& c);
bool positionHolds(RunContext& ctx, const Condition& c);
std::string positionSeen(RunContext& ctx, const Condition& c);

engine::Status readVelocity(const FieldReader& r, const nlohmann::json& j, Condition& c);
bool velocityHolds(RunContext& ctx, const Condition& c);
std::string velocitySeen(RunContext& ctx, const Condition& c);

engine::Status readGrounded(const FieldReader& r, const nlohmann::json& j, Condition& c);
bool groundedHolds(RunContext& ctx, const Condition& c);
std::string groundedSeen(RunContext& ctx, const Condition& c);

// "less" / "greater" of a condition into c.args (a Bounds); at least one is required.
engine::Status readBounds(const FieldReader& r, const nlohmann::json& j, Condition& c);
// The number `v` lies within the condition's bounds (less and greater are strict).
bool withinBounds(const Condition& c, double v);
bool hasBounds(const Condition& c);

}  // namespace parkour::app
