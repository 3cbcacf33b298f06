#pragma once
// The journal lines of the ad SDK ports: "ad" for every request the game makes
// of an ad SDK, "ad_event" for every callback it receives. The recording
// decorators write them, so a real phone SDK is journaled the same way.
//   "ad":       "sdk", "op", then "format", "placement", "unit" where they apply,
//               and "key"/"value" for "set_extra"
//   "ad_event": "sdk", "format", "event", then "error" (the code's name) when there is one

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/journal.hpp"

namespace engine::sdk {

struct AdRequestLine {
    const char* sdk = "mediation";  // "mediation", "network" or "native"
    const char* op = "load";
    const char* format = nullptr;
    std::optional<std::string> placement;
    std::optional<std::string> unit;
    std::optional<std::string> key;  // set_extra
    std::optional<std::string> value;
};
void recordAdRequest(Journal& journal, const AdRequestLine& line);
void recordAdEvent(Journal& journal, const char* sdk, const char* format, const char* event,
                   const char* error = nullptr);

}  // namespace engine::sdk
