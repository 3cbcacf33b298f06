#pragma once
// Collects the warnings a logger writes, for tests that check what was said.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/logger.hpp"

namespace test_support {

// `into` must outlive the logger's use (tests keep both in one fixture).
inline void collectWarnings(engine::Logger& logger, std::vector<std::string>& into) {
    logger.addListener([&into](engine::LogLevel level, std::string_view text, bool) {
        if (level == engine::LogLevel::Warning) into.emplace_back(text);
    });
}

}  // namespace test_support
