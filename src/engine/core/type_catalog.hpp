#pragma once
// What the object system needs from the type registry: a component's type
// name (for log lines) and calling a method by name (for invoke). The
// registry in engine/scene implements it; core knows nothing more of it.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.hpp"

namespace engine {

class Component;

class TypeCatalog {
public:
    virtual ~TypeCatalog() = default;
    // Registered name, or the C++ type name when unregistered.
    virtual std::string nameOf(const Component& c) const = 0;
    // Calls a registered method by name; `args` is a JSON array.
    virtual Status invoke(Component& c, std::string_view method, const nlohmann::json& args) const = 0;
};

}  // namespace engine
