/*
 * Reads, tests and explains the conditions on moving bodies. Each kind has a reader that checks
 * the JSON and stores the object's path in Condition::value and, where numbers are compared, a
 * NumberTest in Condition::args. The matching "Holds" function looks the object up anew and gives
 * a yes or no, and "Seen" words what was found instead. The reader must have succeeded before the
 * others are called, as they rely on what it stored. Bounds on plain values use the same
 * NumberTest, with the number supplied by the caller.
 */
#include "app/body_conditions.hpp"

#include <any>
#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "app/condition.hpp"
#include "app/field_reader.hpp"
#include "app/json_text.hpp"
#include "app/run_context.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/world/world.hpp"

namespace parkour::app {

using engine::Status;
using nlohmann::json;

namespace {

// What a position, velocity or numeric value condition compares: one axis
// (or a length) against bounds, or a distance to another object.
struct NumberTest {
    // readAxis fills this after checking the name; axisValue relies on that.
    std::string axis;                       // "x", "y", "z", "planar", "speed"; empty for a field
    std::optional<double> less, greater;    // strict bounds
    // When set, the distance form applies and the axis and bounds stay unused. Unlike the strict
    // bounds, this limit is inclusive.
    std::optional<double> within;           // position: at most this far from `of`
    std::string of;
};

// Throws std::bad_any_cast if args holds anything else, so it is for conditions filled by
// readPosition, readVelocity or readBounds; readGrounded stores no NumberTest.
const NumberTest& numberTestOf(const Condition& c) { return std::any_cast<const NumberTest&>(c.args); }

// An object already marked destroyed counts as missing, even if the world still finds it. The
// lookup is repeated on every check, so no pointer is kept in the condition.
engine::GameObject* objectAtPath(engine::World& w, const std::string& path) {
    engine::GameObject* o = w.find(path);
    return o && !o->destroyed() ? o : nullptr;
}

// An absent key succeeds and leaves `out` empty, so callers decide whether it is required. The
// type is tested before get<double>(), which would throw on a string.
Status readFiniteNumber(const FieldReader& r, const json& j, const char* key, std::optional<double>& out) {
    if (!j.contains(key)) return {};
    const json& n = j.at(key);
    if (!n.is_number() || !std::isfinite(n.get<double>()))
        return r.fail(inQuotes(key) + " must be a finite number, not " + n.dump());
    out = n.get<double>();
    return {};
}

// Either bound will do, but having neither is an Error, since inBounds would then accept every
// number.
Status readBoundsInto(const FieldReader& r, const json& j, NumberTest& t) {
    if (Status s = readFiniteNumber(r, j, "less", t.less); !s) return s;
    if (Status s = readFiniteNumber(r, j, "greater", t.greater); !s) return s;
    if (!t.less && !t.greater) return r.fail("needs \"less\", \"greater\" or both");
    return {};
}

// A missing bound passes. With greater 1 and less 3, 2 holds while 1 and 3 do not. NaN fails
// against any bound that is set, as its comparisons are false.
bool inBounds(const NumberTest& t, double v) { return (!t.less || v < *t.less) && (!t.greater || v > *t.greater); }

// The lower bound comes first: "above 1 and below 3", or just "below 3" when that is the only one.
std::string boundsText(const NumberTest& t) {
    std::string out;
    if (t.greater) out += "above " + numberText(*t.greater);
    if (t.less) out += std::string(out.empty() ? "" : " and ") + "below " + numberText(*t.less);
    return out;
}

// `lengths` also admits "planar" and "speed", which make sense for a velocity but not for a
// position. The axis is stored only once it is known to be valid.
Status readAxis(const FieldReader& r, const json& j, NumberTest& t, bool lengths) {
    if (!j.contains("axis")) return r.fail("missing \"axis\"");
    auto a = r.text(j.at("axis"), "axis");
    if (!a) return a.error();
    const std::string& v = a.value();
    const bool known = v == "x" || v == "y" || v == "z" || (lengths && (v == "planar" || v == "speed"));
    if (!known)
        return r.fail("\"axis\" must be " + std::string(lengths ? "\"x\", \"y\", \"z\", \"planar\" or \"speed\""
                                                                  : "\"x\", \"y\" or \"z\"") +
                      ", not " + inQuotes(v));
    t.axis = v;
    return {};
}

// "planar" leaves out the vertical y. For (3, 12, 4) it gives 5, while "speed" gives the full
// length, 13. Any name not matched above also ends in the full length, hence the check in
// readAxis.
double axisValue(glm::vec3 v, const std::string& axis) {
    if (axis == "x") return v.x;
    if (axis == "y") return v.y;
    if (axis == "z") return v.z;
    if (axis == "planar") return glm::length(glm::vec2(v.x, v.z));
    return glm::length(v);
}

std::string vec3Text(glm::vec3 v) {
    return "[" + numberText(v.x) + ", " + numberText(v.y) + ", " + numberText(v.z) + "]";
}

}  // namespace

// ---- position

Status readPosition(const FieldReader& r, const json& j, Condition& c) {
    NumberTest t;
    // Either key selects the distance form, and with it the permitted keys, so an "axis" beside
    // "within" is refused rather than ignored.
    const bool near = j.contains("within") || j.contains("of");
    if (Status s = r.onlyKeys(j, near ? std::initializer_list<std::string_view>{"position", "within", "of"}
                                      : std::initializer_list<std::string_view>{"position", "axis", "less", "greater"},
                              "");
        !s)
        return s;
    auto path = r.text(j.at("position"), "position");
    if (!path) return path.error();
    c.value = path.value();
    if (near) {
        if (!j.contains("within") || !j.contains("of")) return r.fail("\"within\" needs \"of\" and \"of\" needs \"within\"");
        if (Status s = readFiniteNumber(r, j, "within", t.within); !s) return s;
        // The dereference is valid because the key is known to be present and readFiniteNumber
        // succeeded. 0 is accepted and asks for the very same point.
        if (*t.within < 0) return r.fail("\"within\" must be 0 or more, not " + j.at("within").dump());
        auto of = r.text(j.at("of"), "of");
        if (!of) return of.error();
        t.of = of.value();
    } else {
        if (Status s = readAxis(r, j, t, false); !s) return s;
        if (Status s = readBoundsInto(r, j, t); !s) return s;
    }
    c.args = t;
    return {};
}

// A missing object, on either side of a distance, makes the condition false rather than an error;
// positionSeen says which one was missing.
bool positionHolds(RunContext& ctx, const Condition& c) {
    const NumberTest& t = numberTestOf(c);
    engine::GameObject* o = objectAtPath(ctx.world(), c.value);
    if (!o) return false;
    const glm::vec3 p = o->transform().position();
    if (t.within) {
        engine::GameObject* other = objectAtPath(ctx.world(), t.of);
        // Exactly at the limit still holds: with "within" 2, objects at (0, 0, 0) and (0, 2, 0)
        // are close enough.
        return other && glm::distance(p, other->transform().position()) <= *t.within;
    }
    return inBounds(t, axisValue(p, t.axis));
}

// Repeats the lookups of positionHolds in the same order, so the text names the first thing that
// stood in the way. It reads the world as it is now and should be called before the world moves
// on.
std::string positionSeen(RunContext& ctx, const Condition& c) {
    const NumberTest& t = numberTestOf(c);
    engine::GameObject* o = objectAtPath(ctx.world(), c.value);
    if (!o) return "no object " + inQuotes(c.value);
    const glm::vec3 p = o->transform().position();
    if (t.within) {
        engine::GameObject* other = objectAtPath(ctx.world(), t.of);
        if (!other) return "no object " + inQuotes(t.of);
        return "it is at " + vec3Text(p) + ", " + numberText(glm::distance(p, other->transform().position())) +
               " from " + inQuotes(t.of);
    }
    return "it is at " + vec3Text(p) + " (" + t.axis + " must be " + boundsText(t) + ")";
}

// ---- velocity

Status readVelocity(const FieldReader& r, const json& j, Condition& c) {
    if (Status s = r.onlyKeys(j, {"velocity", "axis", "less", "greater"}, ""); !s) return s;
    auto path = r.text(j.at("velocity"), "velocity");
    if (!path) return path.error();
    c.value = path.value();
    NumberTest t;
    if (Status s = readAxis(r, j, t, true); !s) return s;
    if (Status s = readBoundsInto(r, j, t); !s) return s;
    c.args = t;
    return {};
}

namespace {
// Null stands for both a missing object and one without a Rigidbody. velocitySeen therefore looks
// up the object first, to tell the two apart.
engine::Rigidbody* bodyAtPath(RunContext& ctx, const std::string& path) {
    engine::GameObject* o = objectAtPath(ctx.world(), path);
    return o ? o->getComponent<engine::Rigidbody>() : nullptr;
}
}  // namespace

// No body means false, even for a bound that a resting body would meet, such as "speed" less than
// 1.
bool velocityHolds(RunContext& ctx, const Condition& c) {
    engine::Rigidbody* rb = bodyAtPath(ctx, c.value);
    return rb && inBounds(numberTestOf(c), axisValue(rb->velocity(), numberTestOf(c).axis));
}

std::string velocitySeen(RunContext& ctx, const Condition& c) {
    if (!objectAtPath(ctx.world(), c.value)) return "no object " + inQuotes(c.value);
    engine::Rigidbody* rb = bodyAtPath(ctx, c.value);
    if (!rb) return "the object has no Rigidbody";
    const NumberTest& t = numberTestOf(c);
    // Gives the compared number beside the vector, as "planar" and "speed" cannot be read off the
    // three components directly.
    return "its velocity is " + vec3Text(rb->velocity()) + " (" + t.axis + " " + numberText(axisValue(rb->velocity(), t.axis)) +
           ", must be " + boundsText(t) + ")";
}

// ---- grounded

Status readGrounded(const FieldReader& r, const json& j, Condition& c) {
    if (Status s = r.onlyKeys(j, {"grounded"}, ""); !s) return s;
    auto path = r.text(j.at("grounded"), "grounded");
    if (!path) return path.error();
    c.value = path.value();
    return {};
}

namespace {
engine::CharacterActor* actorAtPath(RunContext& ctx, const std::string& path) {
    engine::GameObject* o = objectAtPath(ctx.world(), path);
    return o ? o->getComponent<engine::CharacterActor>() : nullptr;
}
}  // namespace

bool groundedHolds(RunContext& ctx, const Condition& c) {
    engine::CharacterActor* a = actorAtPath(ctx, c.value);
    return a && a->isGrounded();
}

// Meant for after groundedHolds has returned false: the last line says "in the air" without asking
// the actor again.
std::string groundedSeen(RunContext& ctx, const Condition& c) {
    if (!objectAtPath(ctx.world(), c.value)) return "no object " + inQuotes(c.value);
    engine::CharacterActor* a = actorAtPath(ctx, c.value);
    if (!a) return "the object has no CharacterActor";
    return "it is in the air at " + vec3Text(a->transform().position());
}

// ---- numeric value bounds

Status readBounds(const FieldReader& r, const json& j, Condition& c) {
    // The axis stays empty here, because withinBounds gets the number itself instead of taking it
    // from a vector.
    NumberTest t;
    if (Status s = readBoundsInto(r, j, t); !s) return s;
    c.args = t;
    return {};
}

// The pointer form of any_cast gives null on an empty or different content instead of throwing, so
// this can be asked of any condition. It tests the stored type only, so a position or velocity
// condition answers true as well.
bool hasBounds(const Condition& c) { return std::any_cast<NumberTest>(&c.args) != nullptr; }

// Needs hasBounds(c) to be true; otherwise numberTestOf throws.
bool withinBounds(const Condition& c, double v) { return inBounds(numberTestOf(c), v); }

}  // namespace parkour::app
