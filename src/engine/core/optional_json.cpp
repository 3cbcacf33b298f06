/*
 * Keeps the value in a heap box, with a null pointer standing for no value. The special members
 * are defined here because deleting or copying the box needs the complete nlohmann::json type.
 * Copies are deep.
 */
#include "engine/core/optional_json.hpp"

#include <nlohmann/json.hpp>

namespace engine {

OptionalJson::OptionalJson() = default;
OptionalJson::~OptionalJson() = default;
OptionalJson::OptionalJson(const OptionalJson& other)
    : value_(other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr) {}
OptionalJson::OptionalJson(OptionalJson&& other) noexcept = default;
OptionalJson& OptionalJson::operator=(OptionalJson&& other) noexcept = default;

OptionalJson& OptionalJson::operator=(const OptionalJson& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr;
    return *this;
}

OptionalJson& OptionalJson::operator=(const nlohmann::json& value) {
    // The new box is built before the old one is freed, so assigning from this object's own value
    // works.
    value_ = std::make_unique<nlohmann::json>(value);
    return *this;
}

OptionalJson& OptionalJson::operator=(const std::optional<nlohmann::json>& value) {
    value_ = value ? std::make_unique<nlohmann::json>(*value) : nullptr;
    return *this;
}

}  // namespace engine
