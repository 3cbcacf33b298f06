// libFuzzer target: a scenario's service sections ("remote_config",
// "analytics", "network", "geo", "review", "ads"), as its top level or a
// "set" step gives them. Each section is checked, the whole read, and each
// merged into a copy of itself as a "set" step would; all refuse or accept,
// never crash, and a section that checks also reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/json_text.hpp"
#include "app/service_sections.hpp"

using namespace parkour::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto j = parseJsonText(text, "fuzz.json");
    if (!j || !j.value().is_object()) return 0;
    const nlohmann::json& sections = j.value();
    bool allCheck = true;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        const bool checks = static_cast<bool>(checkServiceSection("fuzz.json", it.key(), it.value()));
        allCheck = allCheck && checks;
        nlohmann::json one = nlohmann::json::object();
        one[it.key()] = it.value();
        if (checks && !readServiceSections(one, "fuzz.json")) std::abort();
        // A "set" step giving the same value again.
        nlohmann::json merged = sections;
        mergeSection(merged, it.key(), it.value());
        (void)checkServiceSection("fuzz.json", it.key(), merged[it.key()]);
    }
    if (static_cast<bool>(readServiceSections(sections, "fuzz.json")) != allCheck) std::abort();
    return 0;
}
