#pragma once
// Port of the engine's built-in analytics: a custom event with named values.

#include <string_view>
#include <vector>

#include "engine/sdk/parameter.hpp"

namespace engine::sdk {

class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;
    virtual void customEvent(std::string_view name, const std::vector<Parameter>& values) = 0;
};

}  // namespace engine::sdk
