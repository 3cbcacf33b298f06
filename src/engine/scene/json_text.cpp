#include "engine/scene/json_text.hpp"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

struct LineColumn {
    std::size_t line = 1, column = 1;
};

// `offset` counts bytes from 0.
LineColumn lineColumnAt(std::string_view text, std::size_t offset) {
    LineColumn lc;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lc.line;
            lc.column = 1;
        } else {
            ++lc.column;
        }
    }
    return lc;
}

std::string at(const LineColumn& lc) {
    return "line " + std::to_string(lc.line) + ", column " + std::to_string(lc.column);
}

// The offset of the bracket that goes one level past the limit, or npos. A
// plain scan: strings are skipped, everything else is left to the parser.
std::size_t tooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > limit) return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& display) {
    if (std::size_t deep = tooDeepAt(text, kMaxJsonDepth); deep != std::string_view::npos)
        return Error{display + ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
                     at(lineColumnAt(text, deep))};
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is 1-based: the character the parser stopped on.
        LineColumn lc = lineColumnAt(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Keep the parser's own reason, without its prefix and its position.
        std::string reason = what;
        if (auto p = what.find("column "); p != std::string::npos)
            if (auto colon = what.find(": ", p); colon != std::string::npos) reason = what.substr(colon + 2);
        return Error{display + ": JSON syntax error at " + at(lc) + ": " + reason};
    }
}

Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Error{display + ": no such file"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{display + ": cannot be opened"};
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return Error{display + ": cannot be read"};
    return parseJsonText(s.str(), display);
}

}  // namespace engine
