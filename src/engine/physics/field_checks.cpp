/*
 * Validates numbers for component fields, returning an empty Status on success or an error that
 * quotes the offending value where a single number is at fault.
 */
#include "engine/physics/field_checks.hpp"

#include <cmath>
#include <string>

namespace engine::field_checks {

namespace {
std::string number(float v) { return std::isfinite(v) ? std::to_string(v) : std::string("a non-finite number"); }
}  // namespace

Status notNegative(float v) {
    // The finite test is needed for NaN, which compares false with everything and would pass the
    // range test alone.
    if (!std::isfinite(v) || v < 0) return Error{"must be a finite number of 0 or more, got " + number(v)};
    return {};
}

Status positive(float v) {
    if (!std::isfinite(v) || v <= 0) return Error{"must be a finite number above 0, got " + number(v)};
    return {};
}

Status notNegative3(const glm::vec3& v) {
    // Stops at the first bad component: (1, -2, -3) reports only -2.
    for (int i = 0; i < 3; ++i)
        if (Status s = notNegative(v[i]); !s) return Error{"every component " + s.error().message};
    return {};
}

Status finite3(const glm::vec3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return Error{"must be finite"};
    return {};
}

Status positive2(const glm::vec2& v) {
    for (int i = 0; i < 2; ++i)
        if (Status s = positive(v[i]); !s) return Error{"every component " + s.error().message};
    return {};
}

}  // namespace engine::field_checks
