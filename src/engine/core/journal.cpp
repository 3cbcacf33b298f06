/*
 * Builds one line from the stamp, the kind and the caller's fields, then passes it to the sink,
 * which record() has already checked.
 */
#include "engine/core/journal.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void Journal::write(std::string_view kind, const ojson* fields) {
    // Without a stamp source the line carries zeros.
    JournalStamp s = stamp_ ? stamp_() : JournalStamp{};
    ojson line = ojson::object();
    line["frame"] = s.frame;
    line["t"] = s.t;
    line["rt"] = s.rt;
    line["kind"] = kind;
    if (fields && fields->is_object())
        for (auto it = fields->begin(); it != fields->end(); ++it) line[it.key()] = it.value();
    sink_(line);
}

}  // namespace engine
