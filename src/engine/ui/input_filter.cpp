/*
 * Filters text typed into a field one character at a time and converts between UTF-8 and code
 * points. typeCharacter decodes the current text, checks the limit, asks accept what the character
 * becomes in that context, and appends the result. No state is kept between calls: a decision
 * rests on the text so far, so characters must be fed in typing order.
 */
#include "engine/ui/input_filter.hpp"

namespace engine {

namespace {

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
bool isAsciiLower(char32_t c) { return c >= 'a' && c <= 'z'; }
bool isAsciiLetter(char32_t c) { return isAsciiUpper(c) || isAsciiLower(c); }
// Names may be written in any script; beyond ASCII every printable character
// counts as a letter, with no case changes.
bool isNameLetter(char32_t c) { return isAsciiLetter(c) || c >= 0xA0; }

// The 0 for an empty text matches none of the separators that accept compares it with.
char32_t lastOf(const std::vector<char32_t>& cps) { return cps.empty() ? 0 : cps.back(); }

bool contains(const std::vector<char32_t>& cps, char32_t c) {
    for (char32_t x : cps)
        if (x == c) return true;
    return false;
}

// The character appended to `current` for a typed `ch`, or 0 when refused.
char32_t accept(const std::vector<char32_t>& current, char32_t ch, InputContentType type) {
    // Fields are single line: Enter ends editing, it is never part of the text.
    if (ch < 0x20 || ch == 0x7F) return 0;
    char32_t prev = lastOf(current);
    switch (type) {
        case InputContentType::Standard:
        case InputContentType::Autocorrected:
        case InputContentType::Password:
            return ch;
        case InputContentType::Pin:
            return isDigit(ch) ? ch : 0;
        case InputContentType::IntegerNumber:
            if (isDigit(ch)) return ch;
            // A minus is taken only as the first character, so "5-" stops at "5". A lone "-" is a
            // possible result, so the text may not parse as a number.
            return (ch == '-' && current.empty()) ? ch : 0;
        case InputContentType::DecimalNumber:
            if (isDigit(ch)) return ch;
            if (ch == '-' && current.empty()) return ch;
            // One dot anywhere, even before a digit: "-.5" is taken whole, and a second dot is
            // refused.
            return (ch == '.' && !contains(current, '.')) ? ch : 0;
        case InputContentType::Alphanumeric:
            return (isDigit(ch) || isAsciiLetter(ch)) ? ch : 0;
        case InputContentType::Name: {
            // Case follows position: typing "mcDONALD" gives "Mcdonald". Right after an apostrophe
            // the typed case stays, so "o'Brien" gives "O'Brien".
            bool wordStart = current.empty() || prev == ' ';
            if (isNameLetter(ch)) {
                if (wordStart && isAsciiLower(ch)) return ch - 'a' + 'A';
                if (!wordStart && prev != '\'' && isAsciiUpper(ch)) return ch - 'A' + 'a';
                return ch;
            }
            // One apostrophe at most, no leading space, never two separators in a row.
            bool afterSeparator = prev == ' ' || prev == '\'';
            if (ch == '\'') return (!current.empty() && !afterSeparator && !contains(current, '\'')) ? ch : 0;
            if (ch == ' ') return (!current.empty() && !afterSeparator) ? ch : 0;
            return 0;
        }
        case InputContentType::EmailAddress: {
            if (isDigit(ch) || isAsciiLetter(ch)) return ch;
            if (ch == '@') return contains(current, '@') ? 0 : ch;
            if (ch == '.') return prev == '.' ? 0 : ch;
            static constexpr std::u32string_view kSpecials = U"!#$%&'*+-/=?^_`{|}~";
            return kSpecials.find(ch) != std::u32string_view::npos ? ch : 0;
        }
    }
    // Reached only when type holds none of the listed values.
    return 0;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character, such as a stray 0x80.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: for 0xC3 0xA9 that is 0x03, and the loop then makes
        // (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms (0xC0 0x80 would give 0, below the two-byte minimum 0x80),
        // surrogates and values past the Unicode range. Only one byte is skipped, so a valid
        // character right after a broken lead byte is still read.
        if (!ok || cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// c must be a valid code point; the ranges here only choose the encoded length.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t codePointCount(std::string_view text) { return decodeUtf8(text).size(); }

bool typeCharacter(std::string& text, char32_t ch, InputContentType type, int characterLimit) {
    std::vector<char32_t> current = decodeUtf8(text);
    // The limit counts code points, not bytes: "é" uses one place though it takes two bytes. A
    // text already over the limit is not cut, it just takes no more.
    if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit)) return false;
    char32_t taken = accept(current, ch, type);
    // 0 can mean refused because accept turns control characters away first. text is left
    // unchanged.
    if (taken == 0) return false;
    appendUtf8(text, taken);
    return true;
}

bool isMasked(InputContentType type) {
    return type == InputContentType::Password || type == InputContentType::Pin;
}

}  // namespace engine
