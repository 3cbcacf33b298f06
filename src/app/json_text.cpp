#include "app/json_text.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

namespace parkour::app {

namespace {

// The first bracket that opens deeper than the limit, outside strings: the
// parser itself would cope, but every later walk over the value recurses.
std::size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string textPosition(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string numberText(double v) {
    if (std::isfinite(v) && std::abs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    return nlohmann::json(v).dump();
}

engine::Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& file) {
    if (text.size() > kMaxJsonBytes)
        return engine::Error{file + ": " + std::to_string(text.size()) + " bytes is too large (at most " +
                             std::to_string(kMaxJsonBytes) + ")"};
    if (auto at = tooDeepAt(text); at != std::string_view::npos)
        return engine::Error{file + ": malformed JSON at " + textPosition(text, at) + ": nesting deeper than " +
                             std::to_string(kMaxJsonDepth) + " levels"};
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is 1-based and points just past the offending character.
        std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        if (auto colon = what.find(": "); what.rfind("[json.exception", 0) == 0 && colon != std::string::npos)
            what = what.substr(colon + 2);
        return engine::Error{file + ": malformed JSON at " + textPosition(text, at) + ": " + what};
    }
}

engine::Result<std::string> readTextFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return engine::Error{name + ": is a folder, not a file"};
    if (!std::filesystem::exists(path, ec)) return engine::Error{name + ": no such file"};
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return engine::Error{name + ": cannot read: " + ec.message()};
    if (size > kMaxJsonBytes)
        return engine::Error{name + ": " + std::to_string(size) + " bytes is too large (at most " +
                             std::to_string(kMaxJsonBytes) + ")"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{name + ": cannot open"};
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

}  // namespace parkour::app
