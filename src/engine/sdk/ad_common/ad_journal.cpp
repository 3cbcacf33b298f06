/*
 * Turns ad requests and ad callbacks into journal records, doing no JSON work while the journal is
 * disabled.
 */
#include "engine/sdk/ad_common/ad_journal.hpp"

#include <nlohmann/json.hpp>

namespace engine::sdk {

void recordAdRequest(Journal& journal, const AdRequestLine& line) {
    if (!journal.enabled()) return;
    ojson f = {{"sdk", line.sdk}, {"op", line.op}};
    if (line.format) f["format"] = line.format;
    // Tests presence, not content: an empty placement string is still written.
    if (line.placement) f["placement"] = *line.placement;
    if (line.unit) f["unit"] = *line.unit;
    if (line.key) f["key"] = *line.key;
    if (line.value) f["value"] = *line.value;
    journal.record("ad", f);
}

void recordAdEvent(Journal& journal, const char* sdk, const char* format, const char* event, const char* error) {
    if (!journal.enabled()) return;
    // sdk and event are written unconditionally and must not be null; format and error may be.
    ojson f = {{"sdk", sdk}};
    if (format) f["format"] = format;
    f["event"] = event;
    if (error) f["error"] = error;
    journal.record("ad_event", f);
}

}  // namespace engine::sdk
