#pragma once
// Numbers as the ad layer's log lines show them: the shortest text that reads
// back as the same value ("150", "0.002", "16"), never a locale's.

#include <charconv>
#include <string>

namespace parkour {

template <class Number>
std::string numberText(Number v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace parkour
