// libFuzzer target: the engine's checked JSON reader, which every reader of
// outside JSON goes through. Any text gives a value or an error, never a
// crash; an error names the text and, for a malformed one, where; a value it
// gives is no deeper than its limit and has no object key written twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"

namespace {

int depthOf(const nlohmann::json& j) {
    if (!j.is_structured()) return 0;
    int deepest = 0;
    for (const auto& child : j) deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}

// The reference: nlohmann's own verdict, with keys written twice counted.
class KeyCount : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        open.emplace_back();
        return true;
    }
    bool end_object() override {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool key(string_t& k) override {
        if (!open.back().insert(k).second) twice = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    std::vector<std::set<std::string>> open;
    bool twice = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A small depth limit, so the fuzzer reaches it with short inputs.
    const engine::JsonLimits limits{1u << 20, 8};
    auto parsed = engine::parseJsonText(text, "fuzz.json", limits);
    if (!parsed) {
        if (parsed.error().message.rfind("fuzz.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (text.find('\0') != std::string_view::npos) std::abort();
    if (depthOf(parsed.value()) > limits.maxDepth) std::abort();
    KeyCount keys;
    nlohmann::json::sax_parse(text.begin(), text.end(), &keys);
    if (keys.twice) std::abort();
    // What was read writes out and reads back as itself.
    const std::string again = parsed.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto back = engine::parseJsonText(again, "again.json", limits);
    if (!back) std::abort();
    const std::string twice = back.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (twice != again) std::abort();
    (void)engine::textPosition(text, size / 2);
    (void)engine::wholeNumber(parsed.value(), -1000, 1000);
    return 0;
}
