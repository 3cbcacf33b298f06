#include "engine/core/json_text.hpp"

#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/file_name.hpp"

namespace engine {

namespace {

std::size_t tooDeepAt(std::string_view text, int limit) {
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
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The offset of the opening quote of the n-th (1-based) object key, in
// document order: the order in which the parser reports keys.
std::size_t nthKeyAt(std::string_view text, std::size_t n) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        const std::size_t open = i;
        for (++i; i < text.size() && text[i] != '"'; ++i)
            if (text[i] == '\\') ++i;
        std::size_t next = i + 1;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\n' || text[next] == '\r'))
            ++next;
        if (next < text.size() && text[next] == ':' && --n == 0) return open;
    }
    return 0;
}

// Looks for a key written twice in one object: nlohmann keeps the last
// silently, which would hide an authoring mistake. A SAX pass of its own after
// the parse: the parser's callback form rescans the enclosing array after
// every object it closes, so a scenario of 100,000 steps took minutes.
class DuplicateKeys : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        open_.emplace_back();
        return true;
    }
    bool end_object() override {
        if (!open_.empty()) open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool key(string_t& k) override {
        ++keys_;
        if (!open_.empty() && !open_.back().insert(k).second) {
            duplicate_ = k;
            ordinal_ = keys_;
            return false;  // the first one is enough
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    const std::optional<std::string>& duplicate() const { return duplicate_; }
    std::size_t ordinal() const { return ordinal_; }

private:
    std::vector<std::set<std::string>> open_;
    std::size_t keys_ = 0, ordinal_ = 0;
    std::optional<std::string> duplicate_;
};

// A key for a message: quoted and escaped, long ones shortened.
std::string quotedKey(const std::string& key) {
    constexpr std::size_t kLongest = 60;
    std::string shown = nlohmann::json(key.substr(0, kLongest)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return key.size() > kLongest ? shown + "..." : shown;
}

// nlohmann's what() reads "[json.exception.parse_error.101] parse error at
// line L, column C: reason"; keep the reason only, the position is ours.
std::string reasonOf(const std::string& what) {
    std::string r = what;
    if (auto close = r.find("] "); r.rfind("[json.exception", 0) == 0 && close != std::string::npos) r = r.substr(close + 2);
    if (auto p = r.find("column "); p != std::string::npos)
        if (auto colon = r.find(": ", p); colon != std::string::npos) r = r.substr(colon + 2);
    return r;
}

}  // namespace

std::optional<std::int64_t> wholeNumber(const nlohmann::json& j, std::int64_t minimum, std::int64_t maximum) {
    std::int64_t v = 0;
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(maximum < 0 ? 0 : maximum)) return std::nullopt;
        v = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // 2^63 as a double: the first value past the int64 range.
        if (!(std::floor(d) == d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
        v = static_cast<std::int64_t>(d);
    } else {
        return std::nullopt;
    }
    if (v < minimum || v > maximum) return std::nullopt;
    return v;
}

bool isWholeNumber(const nlohmann::json& j) {
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::floor(d) == d;
}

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

Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& display, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        return Error{display + ": " + std::to_string(text.size()) + " bytes is too large (at most " +
                     std::to_string(limits.maxBytes) + ")"};
    // The parser takes a NUL byte for the end of the text and would quietly
    // ignore whatever follows it; no JSON text can hold one raw.
    if (auto at = text.find('\0'); at != std::string_view::npos)
        return Error{display + ": malformed JSON at " + textPosition(text, at) + ": a NUL byte"};
    if (auto at = tooDeepAt(text, limits.maxDepth); at != std::string_view::npos)
        return Error{display + ": malformed JSON at " + textPosition(text, at) + ": nesting deeper than " +
                     std::to_string(limits.maxDepth) + " levels"};
    try {
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end());
        DuplicateKeys keys;
        nlohmann::json::sax_parse(text.begin(), text.end(), &keys);
        if (keys.duplicate())
            return Error{display + ": malformed JSON at " + textPosition(text, nthKeyAt(text, keys.ordinal())) +
                         ": duplicate key " + quotedKey(*keys.duplicate())};
        return value;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is 1-based: the character the parser stopped on.
        std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        return Error{display + ": malformed JSON at " + textPosition(text, at) + ": " + reasonOf(e.what())};
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is refused after the
        // parse, with no position of its own.
        return Error{display + ": malformed JSON: " + reasonOf(e.what())};
    }
}

Result<std::string> readTextFile(const std::filesystem::path& file, const std::string& display, std::size_t maxBytes) {
    // Say what stands there: "no such file" for a named pipe sends the
    // reader looking for a file that is there.
    if (auto what = notAFile(file, "no such file")) return Error{display + ": " + *what};
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return Error{display + ": cannot be read: " + ec.message()};
    if (size > maxBytes)
        return Error{display + ": " + std::to_string(size) + " bytes is too large (at most " + std::to_string(maxBytes) +
                     ")"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{display + ": cannot be opened"};
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return Error{display + ": cannot be read"};
    return s.str();
}

Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display, JsonLimits limits) {
    auto text = readTextFile(file, display, limits.maxBytes);
    if (!text) return text.error();
    return parseJsonText(text.value(), display, limits);
}

}  // namespace engine
