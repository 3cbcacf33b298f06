/*
 * Formats a double as message text; the 1e15 bound keeps the integer cast in range, and NaN or
 * infinity prints as null.
 */
#include "app/json_text.hpp"

#include <cmath>

namespace parkour::app {

std::string numberText(double v) {
    if (std::isfinite(v) && std::abs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    return nlohmann::json(v).dump();
}

}  // namespace parkour::app
