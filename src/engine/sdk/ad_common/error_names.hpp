#pragma once
// Error codes by name, shared by the ad SDK ports: a scenario names an error
// ("NoFill"), the journal writes the name, messages list the valid ones.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

// The code whose name(c) is `name`, from the port's list of codes.
template <class Code, std::size_t N, class NameFn>
std::optional<Code> codeFromName(const Code (&codes)[N], NameFn name, std::string_view text) {
    for (Code c : codes)
        if (text == name(c)) return c;
    return std::nullopt;
}

// "\"A\", \"B\", ..." for messages.
template <class Code, std::size_t N, class NameFn>
std::string quotedCodeNames(const Code (&codes)[N], NameFn name) {
    std::string out;
    for (Code c : codes) {
        if (!out.empty()) out += ", ";
        out += '"';
        out += name(c);
        out += '"';
    }
    return out;
}

}  // namespace engine::sdk
