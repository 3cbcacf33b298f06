#pragma once
// An optional JSON value that headers can hold with only the forward
// declaration of nlohmann::json (std::optional needs the whole parser).

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class OptionalJson {
public:
    OptionalJson();
    ~OptionalJson();
    OptionalJson(const OptionalJson& other);
    OptionalJson(OptionalJson&& other) noexcept;
    OptionalJson& operator=(const OptionalJson& other);
    OptionalJson& operator=(OptionalJson&& other) noexcept;
    // A value, from anything a JSON value is made of (the caller includes
    // nlohmann/json.hpp, as it has the value at hand).
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, OptionalJson> &&
                 !std::same_as<std::remove_cvref_t<T>, std::optional<nlohmann::json>>)
    OptionalJson(T&& value) : value_(std::make_unique<nlohmann::json>(std::forward<T>(value))) {}
    OptionalJson& operator=(const nlohmann::json& value);
    OptionalJson& operator=(const std::optional<nlohmann::json>& value);

    bool has_value() const { return static_cast<bool>(value_); }
    explicit operator bool() const { return has_value(); }
    const nlohmann::json& operator*() const { return *value_; }
    const nlohmann::json* operator->() const { return value_.get(); }

private:
    std::unique_ptr<nlohmann::json> value_;
};

}  // namespace engine
