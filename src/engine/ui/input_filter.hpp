#pragma once
// What an input field lets a player type: a content type decides which
// characters a field takes (digits only for a number, capitalised words for a
// name) and a character limit caps the length. Characters are Unicode code
// points; text is UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class InputContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
};

// Appends one typed character to `text` as the field would: possibly changed
// (a name's first letter capitalised) or refused. Returns whether it was taken.
// `characterLimit` 0 means no limit.
bool typeCharacter(std::string& text, char32_t ch, InputContentType type, int characterLimit);

// Typed text as code points; bytes that are not valid UTF-8 are dropped.
std::vector<char32_t> decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t ch);
std::size_t codePointCount(std::string_view text);

// Fields whose text is shown as '*'.
bool isMasked(InputContentType type);

}  // namespace engine
