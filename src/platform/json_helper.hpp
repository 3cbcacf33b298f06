#pragma once
// Reading a bare JSON array: the text is wrapped as { "array": TEXT} and read
// as an object with one field, so a reader that takes only objects can read
// arrays. Only arrays of texts are needed so far.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"
#include "engine/core/result.hpp"

namespace parkour {

class JsonHelper {
public:
    template <class T>
    static engine::Result<std::vector<T>> FromJson(std::string_view json);
};

template <>
inline engine::Result<std::vector<std::string>> JsonHelper::FromJson<std::string>(std::string_view json) {
    const std::string wrapped = "{ \"array\": " + std::string(json) + "}";
    auto parsed = engine::parseJsonText(wrapped, "JSON array", engine::JsonLimits{1u << 20, 8});
    if (!parsed) return parsed.error();
    const auto& arr = parsed.value()["array"];
    if (!arr.is_array()) return engine::Error{std::string("not a JSON array but ") + arr.type_name()};
    std::vector<std::string> out;
    out.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
        if (!arr[i].is_string())
            return engine::Error{"entry " + std::to_string(i) + " is " + arr[i].type_name() + ", not a text"};
        out.push_back(arr[i].get<std::string>());
    }
    return out;
}

}  // namespace parkour
