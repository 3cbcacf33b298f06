// A delivered remote value read as each field type the game has: flag,
// whole number, text and list of texts. Reads may refuse, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analytics/fetch_value.hpp"
#include "engine/core/logger.hpp"
#include "engine/sdk/remote_config.hpp"
#include "platform/json_helper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::logger().setStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool flag = false;
    int whole = 0;
    std::vector<std::string> list;
    parkour::remote_values::readFlag("k", text, flag);
    parkour::remote_values::readWhole("k", text, whole);
    parkour::remote_values::readList("k", text, list);
    (void)engine::sdk::ConfigValue(text).doubleValue();
    (void)parkour::JsonHelper::FromJson<std::string>(text);
    return 0;
}
