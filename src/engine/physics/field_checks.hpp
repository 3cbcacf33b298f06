#pragma once
// Checks for the number fields of physical components, as scene files set
// them (TypeBuilder::field(name, member, check)).

#include <glm/glm.hpp>

#include "engine/core/result.hpp"

namespace engine::field_checks {

Status notNegative(float v);          // finite, 0 or more: sizes, radii, drags
Status positive(float v);             // finite, above 0: masses, clip planes
Status notNegative3(const glm::vec3& v);
Status finite3(const glm::vec3& v);   // offsets
Status positive2(const glm::vec2& v); // a width and a height

}  // namespace engine::field_checks
