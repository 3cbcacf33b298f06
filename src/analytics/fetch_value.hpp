#pragma once
// Reading one remote value into a field of the value's own type: a flag, a
// text, a whole number (the delivered number truncated toward zero) or a list
// of texts (the delivered text read as a JSON array). A missing key, a value
// that does not read as the field's type and an unsupported field type leave
// the field as it was; the log says which.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace parkour::remote_values {

// The value's service text, or false when the key is not among the activated ones.
bool lookup(std::string_view name, std::string& text);
bool readFlag(std::string_view name, const std::string& text, bool& out);
bool readWhole(std::string_view name, const std::string& text, int& out);
bool readList(std::string_view name, const std::string& text, std::vector<std::string>& out);
void logText(std::string_view name, const std::string& text);
void logUnsupported();

template <class T>
T fetch(std::string_view name, T current) {
    std::string text;
    if (!lookup(name, text)) return current;
    if constexpr (std::is_same_v<T, bool>) {
        bool v = current;
        return readFlag(name, text, v) ? v : current;
    } else if constexpr (std::is_same_v<T, std::string>) {
        logText(name, text);
        return text;
    } else if constexpr (std::is_arithmetic_v<T>) {
        int v = 0;
        return readWhole(name, text, v) ? static_cast<T>(v) : current;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        std::vector<std::string> v;
        return readList(name, text, v) ? v : current;
    } else {
        logUnsupported();
        return current;
    }
}

}  // namespace parkour::remote_values
