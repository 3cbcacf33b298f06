#pragma once
// Checks one part of a scenario (a step, a condition, a section) and words
// its problems with where they are: "FILE: step 3 (\"call\"): ..." or
// "FILE: \"ads\": ...". Shared by the scenario, condition and section readers
// so every message has the same shape.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace parkour::app {

std::string inQuotes(std::string_view s);
// "\"a\", \"b\", \"c\"", for the known-names part of a message.
std::string quotedList(std::span<const std::string_view> names);
std::string quotedList(std::initializer_list<std::string_view> names);

class FieldReader {
public:
    // `where` is the full prefix: "qa/menu.json: step 3 (\"call\")".
    explicit FieldReader(std::string where) : where_(std::move(where)) {}
    static FieldReader forStep(const std::string& file, std::size_t index, std::string_view kind);
    // `label` is "3" or, inside a repeat, "3.1"; `more` is added inside the brackets (", round 2 of 5").
    static FieldReader forStep(const std::string& file, std::string_view label, std::string_view kind,
                               std::string_view more = {});

    engine::Error fail(const std::string& what) const { return engine::Error{where_ + ": " + what}; }
    const std::string& where() const { return where_; }

    // Seconds from 0 to `max`, finite.
    engine::Result<double> seconds(const nlohmann::json& j, const std::string& field, double max) const;
    engine::Result<std::string> text(const nlohmann::json& j, const std::string& field, bool allowEmpty = false) const;
    // Every key of `o` must be in `allowed`; `inside` names the object in the message.
    engine::Status onlyKeys(const nlohmann::json& o, std::span<const std::string_view> allowed,
                            const std::string& inside) const;
    engine::Status onlyKeys(const nlohmann::json& o, std::initializer_list<std::string_view> allowed,
                            const std::string& inside) const {
        return onlyKeys(o, std::span<const std::string_view>(allowed.begin(), allowed.size()), inside);
    }

private:
    std::string where_;
};

}  // namespace parkour::app
