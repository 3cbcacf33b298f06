/*
 * Accepts a trimmed answer only if it is exactly two ASCII letters, and otherwise builds an error
 * with a short, escaped quote of it. Empty text gets its own message, since a quote would show
 * nothing.
 */
#include "platform/country_answer.hpp"

#include <cstdio>

namespace parkour::CountryCheck {

namespace {

// Counts input bytes, not output: 40 bytes that each need \xHH print as 160 characters.
constexpr std::size_t kShownBytes = 40;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "<html>\n..." -> "\"<html>\\n...\"", printable ASCII kept, the rest as \xHH.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < kShownBytes; ++i) {
        // Unsigned, so that byte 0xE9 formats as \xe9; a negative char would be widened with its
        // sign and overrun the four characters.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += '"';
    if (s.size() > kShownBytes) out += " (" + std::to_string(s.size()) + " bytes)";
    return out;
}

}  // namespace

engine::Result<std::string> readCountryAnswer(std::string_view body) {
    const std::string code = countryFromAnswer(body);
    if (code.empty()) return engine::Error{"the answer is empty, not a two-letter country code"};
    if (code.size() != 2 || !isLetter(code[0]) || !isLetter(code[1]))
        return engine::Error{"the answer is not a two-letter country code: " + quoted(code)};
    return code;
}

}  // namespace parkour::CountryCheck
