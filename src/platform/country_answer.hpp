#pragma once
// Reads the IP-geolocation service's answer: the bare two-letter country code
// as plain text, white space around it allowed ("RU\n"). Anything else (an
// empty body, a captive portal's HTML page, a sentence, control bytes) is an
// Error that says what arrived, quoted with its unprintable bytes escaped and
// cut to a few dozen characters, so the log shows it on one line.

#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace parkour::CountryCheck {

// The code as it was sent ("RU", "de": the case is the service's), trimmed.
engine::Result<std::string> readCountryAnswer(std::string_view body);

}  // namespace parkour::CountryCheck
