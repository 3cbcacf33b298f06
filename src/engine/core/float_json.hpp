#pragma once
// A float as the double its shortest decimal text reads back as: 0.7f
// becomes 0.7, not 0.699999988079071, so JSON written from a float field or
// pref shows the value that was set. NaN and infinities pass through.

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

inline double floatForJson(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    if (ec != std::errc()) return static_cast<double>(v);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace engine
