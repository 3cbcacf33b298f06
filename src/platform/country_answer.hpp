#pragma once
// The IP-geolocation service's answer to GET /country, as the country check
// reads it: the bare two-letter country code as plain text, white space
// around it allowed ("RU\n" is "RU"). Anything else (an empty body, a captive
// portal's HTML page, a sentence, control bytes) is an Error that says what
// arrived, quoted with its unprintable bytes escaped and cut to a few dozen
// characters, so the log shows it on one line.

#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace parkour::CountryCheck {

// The text without the spaces and line ends around it.
inline std::string countryFromAnswer(std::string_view answer) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const std::size_t first = answer.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return std::string(answer.substr(first, answer.find_last_not_of(space) - first + 1));
}

// The code as it was sent ("RU", "de": the case is the service's), trimmed.
engine::Result<std::string> readCountryAnswer(std::string_view body);

}  // namespace parkour::CountryCheck
