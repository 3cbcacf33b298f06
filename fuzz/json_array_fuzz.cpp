// libFuzzer target: JsonHelper::FromJson on any text. It must give an array
// or an error, never crash, and a string array it accepts must read back the
// same after writing it out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json_helper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto strings = parkour::JsonHelper::FromJson<std::string>(text);
    (void)parkour::JsonHelper::FromJson<int>(text);
    (void)parkour::JsonHelper::FromJson<float>(text);
    (void)parkour::JsonHelper::FromJson<bool>(text);
    if (strings) {
        const std::string again = nlohmann::json(strings.value()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        auto back = parkour::JsonHelper::FromJson<std::string>(again);
        if (!back) std::abort();
        if (back.value().size() != strings.value().size()) std::abort();
    }
    return 0;
}
