// libFuzzer target: what the remote-configuration service and the
// geolocation service answer. A remote-config answer is read as the values
// object (or refused, naming the address), each value kept as the service
// keeps it and read as every field type the game has; a country answer is
// trimmed. Nothing crashes, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/fetch_value.hpp"
#include "engine/core/logger.hpp"
#include "platform/country_answer.hpp"
#include "sim/remote_values_text.hpp"
#include "sim/service_profiles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::logger().setStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto values = parkour::sim::parseRemoteValues(text, "https://config.example/values");
    if (values) {
        if (!values.value().is_object()) std::abort();
        for (auto it = values.value().begin(); it != values.value().end(); ++it) {
            const std::string kept = parkour::sim::remoteValueText(it.value());
            bool flag = false;
            int whole = 0;
            std::vector<std::string> list;
            parkour::remote_values::readFlag(it.key(), kept, flag);
            parkour::remote_values::readWhole(it.key(), kept, whole);
            parkour::remote_values::readList(it.key(), kept, list);
        }
    } else if (values.error().message.rfind("https://config.example/values", 0) != 0) {
        std::abort();
    }

    const std::string country = parkour::CountryCheck::countryFromAnswer(text);
    if (text.find(country) == std::string_view::npos) std::abort();
    if (!country.empty() && (country.front() == ' ' || country.back() == '\n')) std::abort();
    // What the check takes as a country is two letters out of the answer; the rest is an error.
    auto code = parkour::CountryCheck::readCountryAnswer(text);
    if (code && (code.value().size() != 2 || code.value() != country)) std::abort();
    return 0;
}
