#pragma once
// Reads a bare JSON array of plain values (strings, numbers, booleans), as
// the list-valued remote settings are written: ["a","b"] gives the two
// strings in order, [] an empty list.
//
// The text is read as one JSON value that must be an array, rather than
// pasted into an object's text and read back, so a value such as
// `[1], "array": [2]` cannot change what is read. Limits on size and depth
// are the engine's JSON reader's.

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_text.hpp"
#include "engine/core/result.hpp"

namespace parkour {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> array;
    };

    template <class T>
    static engine::Result<std::vector<T>> FromJson(std::string_view json) {
        auto parsed = engine::parseJsonText(json, "JSON array");
        if (!parsed) return parsed.error();
        const nlohmann::json& j = parsed.value();
        if (!j.is_array()) return engine::Error{"JSON array: expected an array, got " + std::string(j.type_name())};
        Wrapper<T> w;
        w.array.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!fits<T>(j[i]))
                return engine::Error{"JSON array: element " + std::to_string(i) + " is " +
                                     std::string(j[i].type_name()) + ", not " + wanted<T>()};
            w.array.push_back(j[i].get<T>());
        }
        return std::move(w.array);
    }

private:
    template <class T>
    static bool fits(const nlohmann::json& v) {
        if constexpr (std::is_same_v<T, std::string>) return v.is_string();
        else if constexpr (std::is_same_v<T, bool>) return v.is_boolean();
        else if constexpr (std::is_same_v<T, int>) {
            if (v.is_number_unsigned()) return v.get<unsigned long long>() <= INT_MAX;
            return v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
        } else if constexpr (std::is_floating_point_v<T>) {
            // Narrowing a double outside the type's range is undefined behaviour.
            return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max());
        }
        else static_assert(sizeof(T) == 0, "JsonHelper reads arrays of strings, ints, floats and booleans");
    }
    template <class T>
    static std::string wanted() {
        if constexpr (std::is_same_v<T, std::string>) return "a string";
        else if constexpr (std::is_same_v<T, bool>) return "a boolean";
        else if constexpr (std::is_same_v<T, int>) return "a whole number in the int range";
        else return "a number in range";
    }
};

}  // namespace parkour
