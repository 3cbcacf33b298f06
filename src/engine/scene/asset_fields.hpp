#pragma once
// Checked reading of the small asset files that are not scenes (animator
// controllers, materials, audio mixers): one JSON object at a time, unknown
// keys refused, and every message naming the file and the place inside it
// ("data/animators/agent.json: layers[0].states[1].speed: expected a number").

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/color.hpp"
#include "engine/core/result.hpp"

namespace engine {

class AssetFields {
public:
    // `where` names the object: "data/animators/agent.json" or "...: layers[0]".
    AssetFields(const nlohmann::json& object, std::string where) : j_(object), where_(std::move(where)) {}

    const std::string& where() const { return where_; }
    // "where: key" for the root, "where.key" below it.
    std::string at(std::string_view key) const;
    std::string at(std::string_view key, std::size_t index) const;  // "where.key[index]"
    Error error(std::string_view key, std::string_view message) const;

    // The value is an object whose keys are all in `allowed`.
    Status check(std::initializer_list<std::string_view> allowed) const;
    bool has(std::string_view key) const { return j_.is_object() && j_.contains(key); }
    const nlohmann::json& operator[](std::string_view key) const { return j_.at(key); }

    // Each leaves `out` alone when the key is absent and not required.
    Status text(std::string_view key, std::string& out, bool required = false) const;
    Status number(std::string_view key, float& out, float min, float max, bool required = false) const;
    Status integer(std::string_view key, int& out, bool required = false) const;
    Status boolean(std::string_view key, bool& out) const;
    Status color(std::string_view key, Color& out) const;  // [r, g, b] or [r, g, b, a], each 0..1
    // An array (possibly empty); absent reads as empty.
    Result<const nlohmann::json*> list(std::string_view key) const;

private:
    const nlohmann::json& j_;
    std::string where_;
};

}  // namespace engine
