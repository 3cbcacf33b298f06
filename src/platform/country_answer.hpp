#pragma once
// The IP-geolocation service's answer to GET /country, as the country check
// reads it: the text without the spaces and line ends around it ("RU\n" is
// "RU"). Whatever else the text holds is kept, so the log shows what came.

#include <string>
#include <string_view>

namespace parkour::CountryCheck {

inline std::string countryFromAnswer(std::string_view answer) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const std::size_t first = answer.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return std::string(answer.substr(first, answer.find_last_not_of(space) - first + 1));
}

}  // namespace parkour::CountryCheck
