#include "engine/ui/text.hpp"

namespace engine {

namespace {

// Length of the tag starting at text[0] when it is one the renderer
// understands, else 0 (the '<' is then shown as a character).
std::size_t richTagLength(std::string_view text) {
    std::size_t close = text.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view inner = text.substr(1, close - 1);
    if (!inner.empty() && inner.front() == '/') {
        inner.remove_prefix(1);
        return (inner == "b" || inner == "i" || inner == "color" || inner == "size") ? close + 1 : 0;
    }
    if (inner == "b" || inner == "i") return close + 1;
    for (std::string_view name : {std::string_view("color="), std::string_view("size=")})
        if (inner.size() > name.size() && inner.substr(0, name.size()) == name &&
            inner.find('<') == std::string_view::npos)
            return close + 1;
    return 0;
}

}  // namespace

std::string stripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<')
            if (std::size_t n = richTagLength(text.substr(i))) {
                i += n;
                continue;
            }
        out += text[i++];
    }
    return out;
}

std::string Text::plainText() const { return richText ? stripRichText(text) : text; }

}  // namespace engine
