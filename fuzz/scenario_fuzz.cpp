// libFuzzer target: QA scenario files, with their steps, the conditions
// their waits and checks hold, their service sections and prefs. Any text is
// read or refused with a message naming the file, never a crash.
//
// The step and condition tables keep each step's reader beside what it does
// in a running world, so this target links the whole runner and game: it is
// not in tools/fuzz.sh's default set (run `tools/fuzz.sh SECONDS scenario`).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/scenario.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto scenario = parkour::app::parseScenario(text, "fuzz.json");
    if (!scenario) {
        if (scenario.error().message.rfind("fuzz.json", 0) != 0) std::abort();
        return 0;
    }
    std::size_t steps = 0;
    parkour::app::forEachStep(scenario.value().steps, [&](const parkour::app::Step& s) {
        if (!s.type) std::abort();
        (void)s.condition();
        ++steps;
    });
    return 0;
}
