#pragma once
// A named event parameter as the analytics SDKs take them: a text or a number.

#include <string>
#include <variant>

namespace engine::sdk {

struct Parameter {
    std::string name;
    std::variant<std::string, double> value;
};

}  // namespace engine::sdk
